#pragma once

class QWidget;

namespace kelvane {

// "数据库备份": asks where to and writes a backup archive of the DB folder.
void BackupDatabase(QWidget* parent);

// "数据库还原": password gate, archive choice, checked restore. True when the
// program must now end (the data was replaced, or replacing it failed midway
// and is finished at the next start); a refused archive changes nothing and
// the workstation goes on with its data.
bool RestoreDatabase(QWidget* parent);

}  // namespace kelvane
