#pragma once

#include <QString>

#include <optional>

namespace kelvane {

// The login password is stored in TPara.LogPass as an Argon2id hash. An empty
// value and the early installations' initial password "739" (in clear or hashed)
// mean that no password is set. Comparison is exact: case-sensitive, no trimming.

// The initial password of early installations; it means "no password".
inline constexpr char16_t kInitialLoginPassword[] = u"739";

// Argon2id hash in libsodium's encoded form; nullopt when hashing failed.
std::optional<QString> hashLoginPassword(const QString& password);
// True when a stored value is a hash this program wrote (rather than clear text).
bool isLoginPasswordHash(const QString& stored);
// Whether a typed password matches a stored value (a hash, or clear text from an
// older database). An empty stored value matches only an empty answer.
bool loginPasswordMatches(const QString& typed, const QString& stored);
// Whether a stored value means that no password is set.
bool storedMeansNoPassword(const QString& stored);

// Reads LogPass, replaces a clear-text value by its hash in TPara, and sets the
// in-memory login password: its hash, or empty when no password is set. False
// (in-memory password unchanged) when TPara cannot be read.
bool loadLoginPassword();

enum class PasswordChange { Changed, ReadError, WrongOldPassword, StoreError };

// Stores newPassword (hashed; empty switches the password off) when oldPassword
// matches the stored one, and on success makes it the in-memory login password.
PasswordChange changeLoginPassword(const QString& oldPassword, const QString& newPassword);

}  // namespace kelvane
