#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kelvane {

class Database;

// One option of a scoring item as the item editor keeps it: three texts, any of
// them possibly empty (an empty row is stored as such).
struct ScoreOption {
    QString name;
    QString low;
    QString high;

    bool isBlank() const { return name.isEmpty() && low.isEmpty() && high.isEmpty(); }
};

// The options stored in an item's Detail: one CR-ended line each of three
// comma-ended fields ("有房产,5,10,\r").
QList<ScoreOption> parseScoreOptions(const QString& detail);
QString scoreOptionsDetail(const QList<ScoreOption>& options);
// An option name as it can be stored: the field separators (comma, line breaks)
// would split the line, so commas become full-width ones and breaks spaces.
QString storableOptionName(const QString& name);

// One TXYClassBase row: a scoring item of the class tree.
struct ScoringItem {
    QString TypeCode;
    QString ParTypeCode;
    int nLeveal = 0;
    QString TypeName;
    QString Desp;
    QString Detail;
};

// Every item ordered by code; false on a database error.
bool readScoringItems(Database& db, QList<ScoringItem>& items);
// One item; nullopt when there is none or on a database error (error set then).
std::optional<ScoringItem> loadScoringItem(Database& db, const QString& code,
                                           QString* error = nullptr);
// Writes the name, remarks and options of a stored item.
bool saveScoringItem(Database& db, const ScoringItem& item);

// Model files (*.PJMod): every item with its six columns, as JSON.
bool writeModelFile(const QString& path, const QList<ScoringItem>& items, QString* error = nullptr);
// Reads a model file; nullopt when it cannot be read, is no model or holds an
// item whose code, parent and depth do not agree.
std::optional<QList<ScoringItem>> readModelFile(const QString& path, QString* error = nullptr);
// Replaces every item by the model's, in one transaction. Scores given to
// borrowers stay and belong to the new items with the same codes.
bool replaceScoringModel(Database& db, const QList<ScoringItem>& items);

// A credit grade (TXYStandard): totals above ScoreMin up to ScoreMax.
struct CreditGrade {
    qint64 ID = -1;
    QString StandardName;
    qint64 ScoreMin = 0;
    qint64 ScoreMax = 0;
    qint64 DKLimit = 0;
};

// Every grade, highest upper bound first; false on a database error.
bool readCreditGrades(Database& db, QList<CreditGrade>& grades);
std::optional<CreditGrade> loadCreditGrade(Database& db, qint64 id, QString* error = nullptr);
bool saveCreditGrade(Database& db, CreditGrade& grade);
// Why a grade may not be deleted (borrowers hold it, or the check failed);
// empty when it may.
QString creditGradeDeleteRefusal(Database& db, qint64 id);
bool deleteCreditGrade(Database& db, qint64 id);

}  // namespace kelvane
