// Host::Testing::Services::TlsIdentity: a throwaway certificate authority and one server
// certificate it signed (for 127.0.0.1, localhost and *.localhost), made in memory at start. A
// client trusts the servers only by being handed the authority's file, so it keeps verifying.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace Host::Testing::Services {

class TlsIdentity {
public:
    // Throws std::runtime_error when OpenSSL cannot make or sign a key.
    TlsIdentity();
    ~TlsIdentity();
    TlsIdentity(const TlsIdentity&) = delete;
    TlsIdentity& operator=(const TlsIdentity&) = delete;

    // The authority's certificate, PEM.
    std::string CaPem() const;
    // Writes CaPem to `path` (replacing it); false with the reason in `error`.
    bool WriteCaFile(const std::string& path, std::string& error) const;

    // The server's certificate and key; the servers take their own references.
    X509* ServerCertificate() const { return serverCert_.get(); }
    EVP_PKEY* ServerKey() const { return serverKey_.get(); }

private:
    struct KeyFree {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    struct CertFree {
        void operator()(X509* cert) const { X509_free(cert); }
    };
    std::unique_ptr<EVP_PKEY, KeyFree> caKey_;
    std::unique_ptr<X509, CertFree> caCert_;
    std::unique_ptr<EVP_PKEY, KeyFree> serverKey_;
    std::unique_ptr<X509, CertFree> serverCert_;
};

}  // namespace Host::Testing::Services
