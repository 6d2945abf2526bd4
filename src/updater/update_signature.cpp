/*
 * Signs and verifies update folders with libsodium's Ed25519. signUpdateFolder hashes the list and
 * every CLIENT or SQL file it names into a manifest, then writes the manifest with a detached
 * signature. UpdateManifest::load checks that signature against the trusted keys before keeping
 * the hashes. listMatches and entryMatches then compare bytes to those hashes, keyed by
 * "UpdateCnt.txt" or by the exact entry text, so a file is accepted only for the entry it was
 * signed under.
 */
#include "updater/update_signature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sodium.h>

#include "frame/file_utils.h"
#include "updater/update_list.h"

namespace kelvane {

namespace {

// The publisher's key. Its secret half never enters the source tree.
constexpr char kPublisherKey[] = "2tipJQR7wYaSvOjoJBmePXqWSoeCGa3rXMMl2YyP1FY=";

// Hashes are lower-case hex, the same form written into the manifest and compared after load.
QByteArray sha256Hex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file in place.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

// A listed file of a folder: under its remote name (the server's layout) or
// under its local name (a package's).
QString fileOfEntry(const QString& folder, const UpdateEntry& e) {
    // The folder is the upper-cased kind: "[sql]a\tb" looks for SQL/b, then SQL/a.
    const QString kindFolder = QDir(folder).filePath(e.kind.toUpper());
    const QString remote = QDir(kindFolder).filePath(e.remoteName);
    // The remote name wins when both files exist.
    return QFileInfo::exists(remote) ? remote : QDir(kindFolder).filePath(e.localName);
}

bool isFileKind(const QString& kind) {
    const QString upper = kind.toUpper();
    return upper == QLatin1String("CLIENT") || upper == QLatin1String("SQL");
}

}  // namespace

SigningKeyPair generateSigningKeyPair() {
    SigningKeyPair pair;
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    if (sodium_init() >= 0)
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                            reinterpret_cast<unsigned char*>(pair.secretKey.data()));
    return pair;
}

bool signUpdateFolder(const QString& folder, const QByteArray& secretKey, QString* error) {
    // Only the key's length is checked here; the key's content is not.
    if (sodium_init() < 0 || secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return fail(error, QStringLiteral("not an Ed25519 secret key"));
    const QString listPath = QDir(folder).filePath(QLatin1String(kUpdateListName));
    const std::optional<QByteArray> listBytes = readFileBytes(listPath);
    const std::optional<QStringList> lines = readUpdateList(listPath);
    if (!listBytes || !lines)
        return fail(error, QStringLiteral("cannot read %1").arg(listPath));
    // The list itself is the first manifest line, named by kUpdateListName.
    QByteArray manifest = sha256Hex(*listBytes) + '\t' + kUpdateListName + '\n';
    QStringList signedEntries;
    for (const QString& line : *lines) {
        // This skips the 10-character version, the same width selectUpdates cuts. Every line must
        // parse, or signing stops.
        const QString entry = line.mid(10);
        const std::optional<UpdateEntry> e = parseUpdateEntry(entry);
        if (!e)
            return fail(error, QStringLiteral("malformed or unsafe entry: %1").arg(line));
        // Kinds other than CLIENT and SQL (in any case) get no line, and a repeated entry is
        // hashed once. The manifest therefore holds one line per distinct file entry.
        if (!isFileKind(e->kind) || signedEntries.contains(entry))
            continue;
        const std::optional<QByteArray> bytes = readFileBytes(fileOfEntry(folder, *e));
        if (!bytes)
            return fail(error, QStringLiteral("missing file for entry: %1").arg(entry));
        // The entry is written as UTF-8 and load decodes it as UTF-8, so the keys match the
        // QString entries read from the list.
        manifest += sha256Hex(*bytes) + '\t' + entry.toUtf8() + '\n';
        signedEntries << entry;
    }
    // The detached signature covers the whole manifest, so a changed byte in any line makes
    // verification fail.
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(manifest.constData()),
                         quint64(manifest.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    if (!writeAll(QDir(folder).filePath(QLatin1String(kUpdateManifestName)), manifest) ||
        !writeAll(QDir(folder).filePath(QLatin1String(kUpdateSignatureName)),
                  signature.toBase64() + '\n'))
        return fail(error, QStringLiteral("cannot write the signature files in %1").arg(folder));
    return true;
}

QList<QByteArray> trustedUpdateKeys() {
    QList<QByteArray> keys;
    QList<QByteArray> texts{QByteArray(kPublisherKey)};
    // Environment keys come after the publisher's, and an unset variable yields one empty text.
    texts += qgetenv("KELVANE_UPDATE_KEYS").split(',');
    for (const QByteArray& text : texts) {
        const auto decoded =
            QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded && decoded.decoded.size() == crypto_sign_PUBLICKEYBYTES)
            keys << decoded.decoded;
    }
    return keys;
}

bool UpdateManifest::load(const QByteArray& manifest, const QByteArray& signature,
                          const QList<QByteArray>& keys, QString* error) {
    // Clearing first means a failed load leaves no hashes from an earlier one.
    hashes_.clear();
    const QByteArray raw = QByteArray::fromBase64(signature.trimmed());
    bool verified = false;
    // One verifying key is enough, and a signature of the wrong length verifies against none.
    if (sodium_init() >= 0 && raw.size() == crypto_sign_BYTES)
        for (const QByteArray& key : keys)
            verified |= crypto_sign_verify_detached(
                            reinterpret_cast<const unsigned char*>(raw.constData()),
                            reinterpret_cast<const unsigned char*>(manifest.constData()),
                            quint64(manifest.size()),
                            reinterpret_cast<const unsigned char*>(key.constData())) == 0;
    if (!verified)
        return fail(error, QStringLiteral("the update's signature does not verify"));
    for (const QByteArray& line : manifest.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Lines without a tab, such as the empty one after the final newline, are skipped. A
        // repeated key keeps its last hash.
        if (tab > 0)
            hashes_.insert(QString::fromUtf8(line.mid(tab + 1)), line.left(tab));
    }
    return true;
}

bool UpdateManifest::listMatches(const QByteArray& listBytes) const {
    // A manifest without the list line gives an empty value, which never equals a hex digest.
    return hashes_.value(QLatin1String(kUpdateListName)) == sha256Hex(listBytes);
}

bool UpdateManifest::entryMatches(const QString& entry, const QByteArray& fileBytes) const {
    const auto it = hashes_.constFind(entry);
    // An entry absent from the manifest never matches.
    return it != hashes_.constEnd() && it.value() == sha256Hex(fileBytes);
}

}  // namespace kelvane
