/*
 * Fills a table of function pointers from a shared library. Default picks the file, Load hands it
 * to Engine::SharedLibrary::Bind, and Symbols pairs each exported name with its member.
 */
#include "game/save/CryptoLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace Zorel::Save {

// Pairs are matched by name at run time, so the compiler cannot notice a name set beside a member
// of another signature; a new function needs both its member and its line here.
template <class Bind>
void CryptoLibrary::Symbols(Bind bind) {
    bind("EVP_Digest", Digest);
    bind("EVP_md5", Md5);
    bind("EVP_CIPHER_CTX_new", CipherCtxNew);
    bind("EVP_CIPHER_CTX_free", CipherCtxFree);
    bind("EVP_CipherInit_ex", CipherInit);
    bind("EVP_des_ede_cbc", DesEdeCbc);
    bind("EVP_CIPHER_CTX_get_block_size", CipherCtxBlockSize);
    bind("EVP_CipherUpdate", CipherUpdate);
    bind("EVP_CipherFinal_ex", CipherFinal);
    bind("EVP_EncodeBlock", EncodeBlock);
    bind("EVP_ENCODE_CTX_new", EncodeCtxNew);
    bind("EVP_ENCODE_CTX_free", EncodeCtxFree);
    bind("EVP_DecodeInit", DecodeInit);
    bind("EVP_DecodeUpdate", DecodeUpdate);
    bind("EVP_DecodeFinal", DecodeFinal);
}

const CryptoLibrary* CryptoLibrary::Load(const std::string& file, std::string* whyNot) {
    return Engine::SharedLibrary::Bind<CryptoLibrary>(file, whyNot);
}

const CryptoLibrary* CryptoLibrary::Default(std::string* whyNot) {
    return Load(ZOREL_CRYPTO_LIBRARY, whyNot);
}

}  // namespace Zorel::Save
