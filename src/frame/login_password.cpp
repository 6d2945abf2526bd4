/*
 * Keeps the login password in TPara.LogPass as a libsodium Argon2id string and checks typed
 * passwords against it. loadLoginPassword reads the row, rehashes a clear-text value in place and
 * puts the stored form into the process state. changeLoginPassword checks the old password against
 * the row before it writes the new hash. libsodium is set up once, on first use; if that fails,
 * hashing and hash checks fail.
 */
#include "frame/login_password.h"

#include <sodium.h>

#include "frame/data_module.h"
#include "frame/process_state.h"

namespace kelvane {

namespace {

const QString kInitial = QString::fromUtf16(kInitialLoginPassword);
const QLatin1String kHashPrefix("$argon2id$");

bool sodiumReady() {
    // The function-local static runs sodium_init once; later calls reuse its result.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The in-memory form of a stored value: empty when no password is set.
QString inMemoryPassword(const QString& stored) {
    return storedMeansNoPassword(stored) ? QString() : stored;
}

// The stored LogPass; nullopt when the row cannot be read.
std::optional<QString> readStoredPassword() {
    // Only the first row counts: no row gives nullopt, and a NULL column gives an empty string,
    // meaning no password.
    Statement st(DM().db(), QStringLiteral("Select LogPass from TPara limit 1"));
    if (!st.next())
        return std::nullopt;
    return st.isNull(0) ? QString() : st.text(0);
}

}  // namespace

std::optional<QString> hashLoginPassword(const QString& password) {
    if (!sodiumReady())
        return std::nullopt;
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits; the encoded result starts with "$argon2id$", which isLoginPasswordHash
    // looks for.
    if (crypto_pwhash_str_alg(
            out, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return QString::fromLatin1(out);
}

bool isLoginPasswordHash(const QString& stored) {
    return stored.startsWith(kHashPrefix);
}

bool loginPasswordMatches(const QString& typed, const QString& stored) {
    if (!isLoginPasswordHash(stored))
        return typed == stored;
    if (!sodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    // The check takes the salt and limits from the encoded string itself.
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), quint64(bytes.size())) ==
           0;
}

bool storedMeansNoPassword(const QString& stored) {
    // Each hash of the initial password carries its own salt, so it is recognised by checking
    // rather than by comparing text.
    return stored.isEmpty() || loginPasswordMatches(kInitial, stored);
}

bool loadLoginPassword() {
    const std::optional<QString> read = readStoredPassword();
    if (!read)
        return false;
    QString stored = *read;
    if (!stored.isEmpty() && !isLoginPasswordHash(stored)) {
        // A restored or older database keeps the password in clear: it is accepted
        // this once and stored hashed from now on.
        if (const std::optional<QString> hash = hashLoginPassword(stored)) {
            // TPara is reloaded only after the update succeeds.
            if (DM().ExecASQL(QStringLiteral("Update TPara Set LogPass=?"), {*hash}))
                DM().openPara();
            // The hash becomes the in-memory value even if the update failed; when hashing fails,
            // the clear text stays in memory.
            stored = *hash;
        }
    }
    state().loginPassword = inMemoryPassword(stored);
    return true;
}

PasswordChange changeLoginPassword(const QString& oldPassword, const QString& newPassword) {
    const std::optional<QString> stored = readStoredPassword();
    if (!stored)
        return PasswordChange::ReadError;
    if (!loginPasswordMatches(oldPassword, *stored))
        return PasswordChange::WrongOldPassword;
    QString newStored;
    // An empty new password stores an empty string, which switches the password off.
    if (!newPassword.isEmpty()) {
        const std::optional<QString> hash = hashLoginPassword(newPassword);
        if (!hash)
            return PasswordChange::StoreError;
        newStored = *hash;
    }
    if (!DM().ExecASQL(QStringLiteral("Update TPara Set LogPass=?"), {newStored}))
        return PasswordChange::StoreError;
    DM().openPara();
    // A new password equal to the initial one is stored hashed but kept empty in memory, as the
    // next load would read it.
    state().loginPassword = newPassword == kInitial ? QString() : newStored;
    return PasswordChange::Changed;
}

}  // namespace kelvane
