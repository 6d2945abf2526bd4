-- Kelvane regions database (DB/ZYDBSS.dat): provinces, cities and districts for
-- the location picker. The rows are shipped data (national division codes: 2
-- digits a province, 4 a city, 6 a district), filled when the file is created
-- or found empty; the program only reads them. Each level points at its parent
-- through the text code of the parent in father.

-- Provinces, municipalities and autonomous regions.
CREATE TABLE IF NOT EXISTS TCustprovince (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    provinceID TEXT,
    province TEXT
);
CREATE INDEX IF NOT EXISTS ix_TCustprovince_provinceID ON TCustprovince (provinceID);

-- Cities of a province, father holding the province provinceID.
CREATE TABLE IF NOT EXISTS TCustcity (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    cityID TEXT,
    city TEXT,
    father TEXT
);
CREATE INDEX IF NOT EXISTS ix_TCustcity_father ON TCustcity (father);

-- Districts and counties of a city: cityID is the district's own code, father
-- the city's cityID.
CREATE TABLE IF NOT EXISTS TCustarea (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    cityID TEXT,
    area TEXT,
    father TEXT
);
CREATE INDEX IF NOT EXISTS ix_TCustarea_father ON TCustarea (father);
