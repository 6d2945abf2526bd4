-- A financing number names one contract, as a loan number names one loan:
-- later copies of a number take their row ID as a suffix, their lines with it.
UPDATE TRZDetail SET BillID = BillID || '-' || MainID
 WHERE MainID IN (SELECT m.ID FROM TRZMain m WHERE EXISTS
       (SELECT 1 FROM TRZMain o WHERE o.BillID = m.BillID AND o.ID < m.ID));
UPDATE TRZMain SET BillID = BillID || '-' || ID
 WHERE EXISTS (SELECT 1 FROM TRZMain o WHERE o.BillID = TRZMain.BillID AND o.ID < TRZMain.ID);
DROP INDEX IF EXISTS ix_TRZMain_BillID;
CREATE UNIQUE INDEX IF NOT EXISTS ux_TRZMain_BillID ON TRZMain (BillID);
