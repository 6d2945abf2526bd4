/*
 * Implements the sign-update command in two modes chosen by its options. With --new-key it makes a
 * key pair, stores the base64 secret half in a new owner-only file and prints the base64 public
 * half. With --key it reads such a secret back and passes it, with the single folder argument, to
 * signUpdateFolder. Each path returns Ok, BadArguments or Refused as the exit code.
 */
#include "cli/sign_update_command.h"

#include <QFile>
#include <QFileInfo>

#include "frame/durable_files.h"
#include "updater/update_signature.h"

namespace kelvane::cli {

namespace {

constexpr char kUsage[] = "usage: kelvane-cli sign-update (--key FILE DIR | --new-key FILE)";

int newKey(const QString& path, Io io) {
    QFile file(path);
    // Both the existence check and NewOnly stop an existing file, such as an earlier key, from
    // being overwritten.
    if (QFileInfo::exists(path) || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        io.err << "will not write the key to " << path << ": the file exists or cannot be made"
               << Qt::endl;
        return Refused;
    }
    // The file is made private before any key bytes are written to it.
    makePrivateFile(path);
    const SigningKeyPair pair = generateSigningKeyPair();
    file.write(pair.secretKey.toBase64() + '\n');
    if (!file.flush()) {
        io.err << "cannot write " << path << Qt::endl;
        return Refused;
    }
    io.out << pair.publicKey.toBase64() << Qt::endl;
    return Ok;
}

}  // namespace

int runSignUpdate(const QStringList& arguments, Io io) {
    QString error;
    const auto args =
        parseArgs(arguments, {}, {QStringLiteral("key"), QStringLiteral("new-key")}, &error);
    // --new-key takes no folder and cannot be combined with --key; every other shape of arguments
    // falls through to the signing checks below.
    if (args && args->has(QStringLiteral("new-key")) && !args->has(QStringLiteral("key")) &&
        args->positionals.isEmpty())
        return newKey(args->value(QStringLiteral("new-key")), io);
    if (!args || !args->has(QStringLiteral("key")) || args->has(QStringLiteral("new-key")) ||
        args->positionals.size() != 1) {
        io.err << (error.isEmpty() ? QString::fromLatin1(kUsage) : error) << Qt::endl;
        return BadArguments;
    }
    QFile keyFile(args->value(QStringLiteral("key")));
    if (!keyFile.open(QIODevice::ReadOnly)) {
        io.err << "cannot read the key file " << keyFile.fileName() << Qt::endl;
        return Refused;
    }
    // Trimmed first so the trailing newline that newKey writes does not reach the decoder.
    const QByteArray secret = QByteArray::fromBase64(keyFile.readAll().trimmed());
    if (!signUpdateFolder(args->positionals.first(), secret, &error)) {
        io.err << error << Qt::endl;
        return Refused;
    }
    io.out << "signed " << args->positionals.first() << Qt::endl;
    return Ok;
}

}  // namespace kelvane::cli
