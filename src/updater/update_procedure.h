#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

#include "frame/database.h"
#include "updater/update_signature.h"

namespace kelvane {

class ProgramFolderLock;

// The update of one program folder, step by step. Each step returns an empty
// text when it went well, else the message to show before the updater ends.
// Nothing is applied before every file to apply has been verified against the
// signed manifest; the database is copied into Bak before the first script.
class UpdateProcedure {
  public:
    struct Observer {
        std::function<void(const QString&)> status;    // the window's Label2
        std::function<void(qint64, qint64)> progress;  // bytes received, expected
    };

    UpdateProcedure(const QString& programFolder, Observer observer);
    ~UpdateProcedure();

    // The update server: KELVANE_UPDATE_SERVER when set, else the publisher's.
    static QUrl serverAddress();
    // Whether the server's host name resolves (an IP address counts as resolved).
    static bool serverReachable(const QUrl& base);

    QString openDatabase();
    QString readCurrentVersion();
    // Online: the publishing marker, then the list with its manifest and
    // signature, into NetUpdate.
    QString fetchList(const QUrl& base);
    // Loads the list of a source folder (NetUpdate or a package), checks its
    // signature and selects the entries above the current version.
    QString loadList(const QString& sourceFolder);
    // Ends the workstation of this program folder and holds the folder.
    QString takeProgramFolder();
    // Online: every selected file into NetUpdate.
    QString downloadFiles(const QUrl& base);
    // Verifies, copies the database into Bak, runs the scripts, replaces the
    // files, records the new version.
    QString apply();

    const QString& currentVersion() const { return currentVersion_; }
    const QString& newVersion() const { return newVersion_; }
    const QStringList& selectedEntries() const { return entries_; }
    const QString& databaseCopy() const { return databaseCopy_; }
    QString downloadFolder() const;

  private:
    QString status(const QString& text) const;
    bool download(const QUrl& url, const QString& localFile, QString* message);
    QString verifyFiles() const;

    QString folder_;
    Observer observer_;
    Database db_;
    QByteArray key_;
    std::unique_ptr<ProgramFolderLock> lock_;
    UpdateManifest manifest_;
    QString source_;
    QString currentVersion_;
    QString newVersion_;
    QStringList entries_;
    QString databaseCopy_;
};

}  // namespace kelvane
