/*
 * Reads the province, city and district lists from the regions database as code/name pairs sorted
 * by name with the Chinese collation, and joins picked names into location text.
 */
#include "parties/region_store.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

#include "frame/program_folder.h"
#include "frame/settings.h"

namespace kelvane {

bool RegionStore::open(StoreFailure* failure) {
    const QString path = ProgramPath(QStringLiteral("DB/ZYDBSS.dat"));
    // ExistingOnly means a missing file is reported, not created. The diagnosis is built only when
    // the caller passed a failure pointer.
    if (db_.open(path, Settings::databaseKey(), Database::OpenMode::ExistingOnly))
        return true;
    if (failure)
        *failure = diagnoseDatabaseFile(path, db_.lastErrorCode(), db_.lastErrorMessage());
    return false;
}

bool RegionStore::read(const QString& sql, const SqlParams& params, QList<Region>& out) {
    // out is cleared first, so after a failed statement it holds whatever rows came before the
    // failure. The result is st.ok(), taken after the loop.
    out.clear();
    Statement st(db_, sql, params);
    while (st.next())
        out.append({st.text(0), st.text(1)});
    // The database orders by code point; operators look names up in pinyin order.
    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    // stable_sort keeps the database's order among names the collator ranks as equal.
    std::stable_sort(out.begin(), out.end(), [&collator](const Region& a, const Region& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return st.ok();
}

bool RegionStore::provinces(QList<Region>& out) {
    return read(QStringLiteral("select provinceID, province from TCustprovince order by province"),
                {}, out);
}

bool RegionStore::cities(const QString& provinceID, QList<Region>& out) {
    return read(QStringLiteral("Select cityID, city from TCustcity where father=? Order by City"),
                {provinceID}, out);
}

bool RegionStore::areas(const QString& cityID, QList<Region>& out) {
    return read(QStringLiteral("Select cityID, area from TCustarea where father=? Order by area"),
                {cityID}, out);
}

// Empty parts are skipped: ("A", "", "C") gives A\C, and a province alone gives just its name.
QString regionText(const QString& province, const QString& city, const QString& area) {
    QString text = province;
    for (const QString& part : {city, area})
        if (!part.isEmpty())
            text += QLatin1Char('\\') + part;
    return text;
}

}  // namespace kelvane
