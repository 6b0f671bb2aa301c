#include "game/save/CryptoLibrary.h"

#include <map>
#include <memory>
#include <mutex>
#include <variant>

#include "engine/core/SharedLibrary.h"

namespace Zorel::Save {
namespace {

using Engine::SharedLibrary::Find;

std::variant<std::unique_ptr<CryptoLibrary>, std::string> Open(const std::string& file) {
    std::string why;
    void* handle = Engine::SharedLibrary::Open(file, &why);
    if (handle == nullptr) return "libcrypto cannot be loaded: " + why;
    auto crypto = std::make_unique<CryptoLibrary>();
    std::string missing;
    Find(handle, "EVP_Digest", crypto->Digest, missing);
    Find(handle, "EVP_md5", crypto->Md5, missing);
    Find(handle, "EVP_CIPHER_CTX_new", crypto->CipherCtxNew, missing);
    Find(handle, "EVP_CIPHER_CTX_free", crypto->CipherCtxFree, missing);
    Find(handle, "EVP_CipherInit_ex", crypto->CipherInit, missing);
    Find(handle, "EVP_des_ede_cbc", crypto->DesEdeCbc, missing);
    Find(handle, "EVP_CIPHER_CTX_get_block_size", crypto->CipherCtxBlockSize, missing);
    Find(handle, "EVP_CipherUpdate", crypto->CipherUpdate, missing);
    Find(handle, "EVP_CipherFinal_ex", crypto->CipherFinal, missing);
    Find(handle, "EVP_EncodeBlock", crypto->EncodeBlock, missing);
    Find(handle, "EVP_ENCODE_CTX_new", crypto->EncodeCtxNew, missing);
    Find(handle, "EVP_ENCODE_CTX_free", crypto->EncodeCtxFree, missing);
    Find(handle, "EVP_DecodeInit", crypto->DecodeInit, missing);
    Find(handle, "EVP_DecodeUpdate", crypto->DecodeUpdate, missing);
    Find(handle, "EVP_DecodeFinal", crypto->DecodeFinal, missing);
    if (!missing.empty()) return "libcrypto cannot be loaded: " + file + " has no " + missing;
    return crypto;
}

}  // namespace

const CryptoLibrary* CryptoLibrary::Load(const std::string& file, std::string* whyNot) {
    static std::mutex mutex;
    // Never removed: a pointer handed out stays valid.
    static std::map<std::string, std::variant<std::unique_ptr<CryptoLibrary>, std::string>, std::less<>>
        loaded;
    std::lock_guard lock(mutex);
    auto found = loaded.find(file);
    if (found == loaded.end()) found = loaded.emplace(file, Open(file)).first;
    if (auto* crypto = std::get_if<std::unique_ptr<CryptoLibrary>>(&found->second)) return crypto->get();
    if (whyNot) *whyNot = std::get<std::string>(found->second);
    return nullptr;
}

const CryptoLibrary* CryptoLibrary::Default(std::string* whyNot) {
    return Load(ZOREL_CRYPTO_LIBRARY, whyNot);
}

}  // namespace Zorel::Save
