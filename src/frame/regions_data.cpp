/*
 * Seeds the province, city and district tables from a tab-separated resource when the province
 * table is empty, inserting every line inside one transaction.
 */
#include "frame/regions_data.h"

#include <QFile>

#include "frame/compiled_resources.h"
#include "frame/database.h"

namespace kelvane {

namespace {

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

}  // namespace

bool fillRegionsIfEmpty(Database& db, QString* error) {
    QueryResult count;
    if (!db.select(QStringLiteral("select count(*) from TCustprovince"), {}, count, error))
        return false;
    // Any existing province row means the tables are taken as filled; cities and districts are not
    // checked.
    if (!count.rows.isEmpty() && count.rows.first().value(0).toInt() > 0)
        return true;

    ensureShippedResources();
    QFile file(QStringLiteral(":/data/regions.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("region list resource missing"));

    // Codes nest: 2 digits a province, 4 a city of it, 6 a district of that city.
    Transaction tx(db);
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Lines with no tab, or with a tab at the start, are skipped. Codes of other lengths
        // insert nothing and leave ok true.
        if (tab <= 0)
            continue;
        const QString code = line.left(tab);
        const QString name = line.mid(tab + 1);
        bool ok = true;
        // The parent is the code's prefix: "110105" inserts a district with father "1101", and
        // "1101" a city with father "11".
        if (code.size() == 2)
            ok = db.exec(
                QStringLiteral("insert into TCustprovince (provinceID, province) values (?, ?)"),
                {code, name}, error);
        else if (code.size() == 4)
            ok = db.exec(
                QStringLiteral("insert into TCustcity (cityID, city, father) values (?, ?, ?)"),
                {code, name, code.left(2)}, error);
        else if (code.size() == 6)
            ok = db.exec(
                QStringLiteral("insert into TCustarea (cityID, area, father) values (?, ?, ?)"),
                {code, name, code.left(4)}, error);
        if (!ok)
            return false;
    }
    // A failed commit reports the database's last error message.
    return tx.commit() || fail(error, db.lastErrorMessage());
}

}  // namespace kelvane
