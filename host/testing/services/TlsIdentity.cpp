/*
 * Makes two P-256 key pairs and two certificates through OpenSSL: a self-signed authority and a
 * server certificate signed by it. One helper builds both, adding the extensions before it signs.
 * The object owns all four for its lifetime, and only the authority's certificate is exported, as
 * PEM text or as a file.
 */
#include "host/testing/services/TlsIdentity.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "host/storage/AtomicFile.h"

namespace Host::Testing::Services {

namespace {

// Turns OpenSSL's text form of an extension into a real one and appends it. The context names
// subject and issuer because values such as "hash" and "keyid:always" are computed from those
// certificates. On failure `cert` stays with the caller, who must free it.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("cannot make a certificate extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stores a copy, so the original is still owned here.
    X509_EXTENSION_free(ext);
}

// A certificate for `key` named `commonName`, valid from an hour ago for two days, with a random
// serial and the given extensions, signed by `issuerKey` as `issuer` (itself when null).
X509* SignedCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                        std::initializer_list<std::pair<int, const char*>> extensions) {
    X509* cert = X509_new();
    if (!cert) throw std::runtime_error("cannot make a certificate");
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert, 2);
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // Clears the top bit so the serial stays positive within its eight bytes when encoded as a
    // signed ASN.1 integer.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
    BN_free(bn);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 2 * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // The subject name is already set at this point, so a self-signed certificate copies its own
    // name as issuer.
    if (!issuer) issuer = cert;
    X509_set_issuer_name(cert, X509_get_subject_name(issuer));
    try {
        for (const auto& [nid, value] : extensions) AddExtension(cert, issuer, nid, value);
    } catch (...) {
        X509_free(cert);
        throw;
    }
    // Signing comes last because the signature covers names, dates, key and extensions; a later
    // change would invalidate it.
    if (X509_sign(cert, issuerKey, EVP_sha256()) <= 0) {
        X509_free(cert);
        throw std::runtime_error(std::string("cannot sign the test certificate ") + commonName);
    }
    return cert;
}

}  // namespace

TlsIdentity::TlsIdentity()
    : caKey_(EVP_EC_gen("P-256")), serverKey_(EVP_EC_gen("P-256")) {
    if (!caKey_ || !serverKey_) throw std::runtime_error("cannot make a test key");
    // The authority must exist first: its subject name becomes the server certificate's issuer,
    // and its subject key identifier is what "keyid:always" reads. The path length of 0 allows no
    // further authority below it.
    caCert_.reset(SignedCertificate(caKey_.get(), "Brask loopback test authority", nullptr, caKey_.get(),
                                    {{NID_basic_constraints, "critical,CA:TRUE,pathlen:0"},
                                     {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                     {NID_subject_key_identifier, "hash"}}));
    serverCert_.reset(SignedCertificate(serverKey_.get(), "localhost", caCert_.get(), caKey_.get(),
                                        {{NID_basic_constraints, "critical,CA:FALSE"},
                                         {NID_key_usage, "critical,digitalSignature"},
                                         {NID_ext_key_usage, "serverAuth"},
                                         {NID_authority_key_identifier, "keyid:always"},
                                         {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost,DNS:*.localhost"}}));
}

TlsIdentity::~TlsIdentity() = default;

// Returns an empty string on failure, which WriteCaFile takes as its error case.
std::string TlsIdentity::CaPem() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!bio || PEM_write_bio_X509(bio.get(), caCert_.get()) != 1) return {};
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // `data` points into the BIO's own memory, so the text is copied before `bio` frees it.
    return std::string(data, static_cast<std::size_t>(size));
}

bool TlsIdentity::WriteCaFile(const std::string& path, std::string& error) const {
    const std::string pem = CaPem();
    if (pem.empty()) {
        error = "cannot write the test authority as PEM";
        return false;
    }
    return WriteFileAtomically(path, pem, &error);
}

}  // namespace Host::Testing::Services
