#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace kelvane {

// The update list and, beside it, its signed manifest: one line per file, the
// file's SHA-256 in hex, a tab, and "UpdateCnt.txt" or the list entry the file
// belongs to. The signature is Ed25519 over the manifest's bytes, in base64.
inline constexpr char kUpdateListName[] = "UpdateCnt.txt";
inline constexpr char kUpdateManifestName[] = "UpdateCnt.sum";
inline constexpr char kUpdateSignatureName[] = "UpdateCnt.sum.sig";

struct SigningKeyPair {
    QByteArray publicKey;  // raw, crypto_sign_PUBLICKEYBYTES
    QByteArray secretKey;  // raw, crypto_sign_SECRETKEYBYTES
};
SigningKeyPair generateSigningKeyPair();

// Signs a folder laid out like the server's or a package (UpdateCnt.txt with
// CLIENT/ and SQL/ below it, files under their remote or local names): writes
// UpdateCnt.sum and UpdateCnt.sum.sig. False when a listed file is missing.
bool signUpdateFolder(const QString& folder, const QByteArray& secretKey, QString* error);

// The keys updates are accepted from: the publisher's, shipped with the
// program, and any the settings add (KELVANE_UPDATE_KEYS, base64, comma-separated).
QList<QByteArray> trustedUpdateKeys();

// A manifest whose signature checked out.
class UpdateManifest {
  public:
    // False (with a message) unless one of keys signed the manifest.
    bool load(const QByteArray& manifest, const QByteArray& signature,
              const QList<QByteArray>& keys, QString* error);
    bool listMatches(const QByteArray& listBytes) const;
    bool entryMatches(const QString& entry, const QByteArray& fileBytes) const;

  private:
    QHash<QString, QByteArray> hashes_;
};

}  // namespace kelvane
