-- The SMS gateway password lives in the encrypted database, not beside the
-- program in a settings file: one row, ID 1.
CREATE TABLE IF NOT EXISTS TSMSAccount (
    ID INTEGER PRIMARY KEY CHECK (ID = 1),
    Password TEXT NOT NULL DEFAULT ''
);
