#include "startup/AutoUpdateState.h"

namespace AutoUpdate {

const char* AutoUpdateErrorTypeName(AutoUpdateErrorType type) {
    switch (type) {
        case AutoUpdateErrorType::auError_None:
            return "auError_None";
        case AutoUpdateErrorType::auError_NoGetVersion:
            return "auError_NoGetVersion";
        case AutoUpdateErrorType::auError_NoGetFileList:
            return "auError_NoGetFileList";
        case AutoUpdateErrorType::auError_FileDown:
            return "auError_FileDown";
        case AutoUpdateErrorType::auError_ResZipReq:
            return "auError_ResZipReq";
        case AutoUpdateErrorType::auError_ResZipVerReq:
            return "auError_ResZipVerReq";
        case AutoUpdateErrorType::auError_UnZipError:
            return "auError_UnZipError";
    }
    return "";
}

}  // namespace AutoUpdate
