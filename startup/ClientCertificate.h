#pragma once

#include <string>

#include "platform/runtime/NativeType.h"

namespace NsHttpClient {

// A client certificate a request presents: the certificate and its private key, both PEM files.
struct ClientCertificate {
    std::string certificateFile;
    std::string keyFile;
};
TAVRIX_NATIVE_TYPE(ClientCertificate, "System.Security.Cryptography.X509Certificates.X509Certificate");

}  // namespace NsHttpClient
