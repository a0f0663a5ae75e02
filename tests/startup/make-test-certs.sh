#!/bin/sh
# Makes the certificates of the HTTPS tests in the given folder: a test CA, a good server certificate
# for 127.0.0.1 and localhost, an expired one, one for another host name and one from an unknown CA.
set -eu

out=$1
rm -rf "$out"
mkdir -p "$out"
cd "$out"

key() {
    openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out "$1.key" 2>/dev/null
}

ca() {
    key "$1"
    openssl req -x509 -new -key "$1.key" -out "$1.pem" -days 3650 -subj "/CN=Tavrix test $1" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
}

# server NAME CA SUBJECT_ALT_NAMES
server() {
    key "$1"
    openssl req -new -key "$1.key" -out "$1.csr" -subj "/CN=$1"
    printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$3" > "$1.ext"
    openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -days 3650 \
        -extfile "$1.ext" -out "$1.pem" 2>/dev/null
}

ca ca
ca unknown-ca
server good ca "IP:127.0.0.1,DNS:localhost"
server other-host ca "DNS:other.example"
server unknown unknown-ca "IP:127.0.0.1,DNS:localhost"

# Past dates need openssl ca and its small database.
key expired
openssl req -new -key expired.key -out expired.csr -subj "/CN=expired"
mkdir -p ca-db
: > ca-db/index.txt
echo 1000 > ca-db/serial
cat > ca-db/ca.cnf <<CNF
[ca]
default_ca = test
[test]
dir = ca-db
database = ca-db/index.txt
serial = ca-db/serial
new_certs_dir = ca-db
certificate = ca.pem
private_key = ca.key
default_md = sha256
policy = any
x509_extensions = server
[any]
commonName = supplied
[server]
subjectAltName = IP:127.0.0.1,DNS:localhost
basicConstraints = CA:FALSE
extendedKeyUsage = serverAuth
CNF
openssl ca -batch -config ca-db/ca.cnf -startdate 20200101000000Z -enddate 20200201000000Z \
    -in expired.csr -out expired.pem 2>/dev/null
