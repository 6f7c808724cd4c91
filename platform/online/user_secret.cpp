#include "platform/online/user_secret.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform::online {

bool FillRandom(std::span<uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}

SecretHash HashSecret(const SecretSalt& salt, std::span<const uint8_t> secret) {
    SecretHash hash{};
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned int length = 0;
    const bool hashed = context != nullptr && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1 &&
                        EVP_DigestUpdate(context, salt.data(), salt.size()) == 1 &&
                        EVP_DigestUpdate(context, secret.data(), secret.size()) == 1 &&
                        EVP_DigestFinal_ex(context, hash.data(), &length) == 1 && length == hash.size();
    EVP_MD_CTX_free(context);
    // A hash that could not be made matches no stored one: all ones is never a digest we keep.
    if (!hashed) hash.fill(0xFF);
    return hash;
}

bool SameHash(const SecretHash& a, const SecretHash& b) { return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0; }

namespace {

bool ReadSecretFile(const std::string& path, UserSecret* secret, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = path + ": cannot read the hub secret: " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0 && info.st_size == static_cast<off_t>(secret->size());
    const bool read = sized && ::read(fd, secret->data(), secret->size()) == static_cast<ssize_t>(secret->size());
    ::close(fd);
    if (!read) *error = path + ": the hub secret is damaged (it must be exactly 32 bytes)";
    return read;
}

// Written under a unique temporary name and linked into place, so that a second program
// starting at the same moment either makes the secret or reads the one the first made.
bool MakeSecretFile(const std::string& folder, const std::string& path, UserSecret* secret, std::string* error) {
    if (!FillRandom(*secret)) {
        *error = "cannot draw a hub secret from the system's random source";
        return false;
    }
    std::string temporary = (std::filesystem::path(folder) / "hub_secret.XXXXXX").string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        *error = folder + ": cannot make the hub secret: " + std::strerror(errno);
        return false;
    }
    const bool written = ::fchmod(fd, 0600) == 0 &&
                         ::write(fd, secret->data(), secret->size()) == static_cast<ssize_t>(secret->size()) &&
                         ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && ::link(temporary.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked) return true;
    if (written && linkError == EEXIST) return ReadSecretFile(path, secret, error);
    *error = path + ": cannot make the hub secret: " + std::strerror(written ? linkError : errno);
    return false;
}

}  // namespace

bool LoadOrCreateUserSecret(const std::string& folder, UserSecret* secret, std::string* error) {
    const std::string path = (std::filesystem::path(folder) / kUserSecretFileName).string();
    if (::access(path.c_str(), F_OK) == 0) return ReadSecretFile(path, secret, error);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return MakeSecretFile(folder, path, secret, error);
}

}  // namespace platform::online
