// CryptoLibrary: the libcrypto functions the save cipher calls (CipherLibrary.cpp), looked up when the
// cipher is first used instead of bound by the dynamic linker at start-up: a large library that no frame
// before the first save or load of a ciphered entry needs. When it cannot be loaded, each cipher call
// fails as a failing cipher does (std::runtime_error), saying why.
#pragma once

#include <openssl/evp.h>

#include <string>

namespace Zorel::Save {

struct CryptoLibrary {
    static constexpr const char* Name = "libcrypto";

    int (*Digest)(const void*, size_t, unsigned char*, unsigned int*, const EVP_MD*, ENGINE*) = nullptr;
    const EVP_MD* (*Md5)() = nullptr;
    EVP_CIPHER_CTX* (*CipherCtxNew)() = nullptr;
    void (*CipherCtxFree)(EVP_CIPHER_CTX*) = nullptr;
    int (*CipherInit)(EVP_CIPHER_CTX*, const EVP_CIPHER*, ENGINE*, const unsigned char*, const unsigned char*,
                      int) = nullptr;
    const EVP_CIPHER* (*DesEdeCbc)() = nullptr;
    int (*CipherCtxBlockSize)(const EVP_CIPHER_CTX*) = nullptr;
    int (*CipherUpdate)(EVP_CIPHER_CTX*, unsigned char*, int*, const unsigned char*, int) = nullptr;
    int (*CipherFinal)(EVP_CIPHER_CTX*, unsigned char*, int*) = nullptr;
    int (*EncodeBlock)(unsigned char*, const unsigned char*, int) = nullptr;
    EVP_ENCODE_CTX* (*EncodeCtxNew)() = nullptr;
    void (*EncodeCtxFree)(EVP_ENCODE_CTX*) = nullptr;
    void (*DecodeInit)(EVP_ENCODE_CTX*) = nullptr;
    int (*DecodeUpdate)(EVP_ENCODE_CTX*, unsigned char*, int*, const unsigned char*, int) = nullptr;
    int (*DecodeFinal)(EVP_ENCODE_CTX*, unsigned char*, int*) = nullptr;

    /// The library at `file`, loaded once per process and kept to its end; nullptr when it cannot be, with
    /// the reason in `whyNot`. Safe to call from any thread.
    static const CryptoLibrary* Load(const std::string& file, std::string* whyNot = nullptr);
    /// The libcrypto the program was built against.
    static const CryptoLibrary* Default(std::string* whyNot = nullptr);

    // The table's entries for Engine::SharedLibrary::Bind.
    template <class Bind>
    void Symbols(Bind bind);
};

}  // namespace Zorel::Save
