#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kelvane {

class Database;

// One TContractModel row: a contract template; its document is DB/<ID>.docx.
struct ContractTemplate {
    qint64 ID = -1;  // -1 until stored
    QString ModName;
    int ModType = 0;  // 0 loans, 1 financing; only loan templates are offered
};

// Longest template name the record dialog accepts.
inline constexpr int kTemplateNameLength = 50;

// Every template, by kind and name, as the library lists them; false on a
// database error.
bool listTemplates(Database& db, QList<ContractTemplate>& templates, QString* error = nullptr);
// The loan templates by name, as the loan editor offers them; empty on an error.
QList<ContractTemplate> loanTemplates(Database& db);
std::optional<ContractTemplate> loadTemplate(Database& db, qint64 id, QString* error = nullptr);
// Adds (ID -1, the new ID is set) or changes a template.
bool storeTemplate(Database& db, ContractTemplate& t, QString* error = nullptr);
// Removes the row; its document stays in DB/ (IDs are never reused).
bool deleteTemplate(Database& db, qint64 id, QString* error = nullptr);

// A new installation's three rows "合同模板1" to "合同模板3" when there is none;
// a table that holds any row is left alone, as is one that cannot be read.
void seedContractTemplates(Database& db);

// DB/<ID>.docx, whether or not it exists.
QString templateFilePath(qint64 id);
// DB/Empty.docx, the document shown and edited for a template without its own.
QString emptyDocumentPath();
// The document to show for a template: its own, else the empty document, else
// empty when neither exists.
QString templateDocumentShown(qint64 id);

// A line of a template index file (*.IDX): a template name, a tab, and the
// document's file name inside DB/.
struct TemplateIndexLine {
    QString name;
    QString fileName;
};
// The lines of an index file (GBK text; blank lines left out); nullopt when it
// cannot be read.
std::optional<QList<TemplateIndexLine>> readTemplateIndex(const QString& path);

bool templateNameExists(Database& db, const QString& name);

// Adds a template for the line and copies its document to DB/<new ID>.docx, in
// one transaction: a refusal or failure adds no row. Refused (message set): a
// document whose name leads out of DB/, is missing or is not a .docx.
bool importTemplate(Database& db, const TemplateIndexLine& line, QString* refusal = nullptr);

}  // namespace kelvane
