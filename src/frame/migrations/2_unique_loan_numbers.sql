-- A loan number names one loan. A file written by two
-- writers at once may hold a number twice: every later copy takes its row ID as
-- a suffix, its schedule lines with it, so that no row is lost.
UPDATE TDKYDDetail SET BillID = BillID || '-' || MainID
 WHERE MainID IN (SELECT m.ID FROM TDKMain m WHERE EXISTS
       (SELECT 1 FROM TDKMain o WHERE o.BillID = m.BillID AND o.ID < m.ID));
UPDATE TDKMain SET BillID = BillID || '-' || ID
 WHERE EXISTS (SELECT 1 FROM TDKMain o WHERE o.BillID = TDKMain.BillID AND o.ID < TDKMain.ID);
DROP INDEX IF EXISTS ix_TDKMain_BillID;
CREATE UNIQUE INDEX IF NOT EXISTS ux_TDKMain_BillID ON TDKMain (BillID);

