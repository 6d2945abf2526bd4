-- Kelvane main database (DB/ZYDB.dat), applied once to a new, empty database.
-- Later changes are numbered migrations, so this file describes version 1 only.
-- Conventions: status and code columns are INTEGER NOT NULL DEFAULT 0, money and
-- rates REAL DEFAULT 0 (sums over lines must never meet a NULL), dates are TEXT
-- yyyy-MM-dd or yyyy-MM-dd HH:mm:ss so that date comparisons are text comparisons.
-- Key references carry no foreign key: rows are allowed to outlive their parents.
-- The big tables carry no index on a bare status column (FinStu, GHStu and the like):
-- with a handful of values such an index only lures the planner away from the
-- selective ones (loan, date), so statuses are filtered on the rows those find.

-- Single-row settings of the installation.
CREATE TABLE IF NOT EXISTS TPara (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    EntName TEXT,
    SoftName TEXT,
    SFCode TEXT,
    FRName TEXT,
    Address TEXT,
    Tele TEXT,
    BillFormatD TEXT,
    BillFormatR TEXT,
    TQHintDays INTEGER NOT NULL DEFAULT 10,
    YQLXCalc INTEGER NOT NULL DEFAULT 0,    -- default overdue rule of new loans, 0..2
    PreRec INTEGER NOT NULL DEFAULT 0,      -- 1 = new contracts start pre-registered
    UseXJBank INTEGER NOT NULL DEFAULT 0,   -- 1 = account ledger on
    UseXJMX INTEGER NOT NULL DEFAULT 0,     -- 1 = counterpart journal on
    JSDay1 INTEGER NOT NULL DEFAULT 0,      -- monthly settlement day of financings, 0 = none
    MonthLXType INTEGER NOT NULL DEFAULT 0, -- 0 whole periods, 1 actual days
    TotalGZ INTEGER NOT NULL DEFAULT 0,     -- 0 money shown with cents, 1 without
    SWRLXStyle INTEGER NOT NULL DEFAULT 0,
    TCRate REAL DEFAULT 0,
    PZLeftStep INTEGER NOT NULL DEFAULT 0,  -- voucher left margin in millimetres
    ZJRate REAL DEFAULT 0,
    LogPass TEXT,                           -- password hash, empty = no password
    ClientVer TEXT,                         -- version installed by the updater
    LastDKPdDate TEXT                       -- moment of the last overdue interest run
);

-- Loan contracts lent out to borrowers.
CREATE TABLE IF NOT EXISTS TDKMain (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    BillID TEXT,
    ClientID INTEGER DEFAULT 0,
    OcrDate TEXT,
    JDStart TEXT,
    JDEnd TEXT,
    Total REAL DEFAULT 0,
    LLType INTEGER NOT NULL DEFAULT 0,      -- rate unit 0..6: day, month, quarter, year, 10 days, 15 days, custom
    LLRate REAL DEFAULT 0,
    LLRateYQ REAL DEFAULT 0,
    StepSays INTEGER DEFAULT 0,             -- custom period in days
    FDJX INTEGER NOT NULL DEFAULT 0,        -- principal basis 0..2
    SRJX INTEGER NOT NULL DEFAULT 0,        -- 1 = first and last day both bear interest
    YQLXCalc INTEGER NOT NULL DEFAULT 0,    -- overdue rule 0..2
    UseFor TEXT,
    Industry TEXT,
    ClientType TEXT,
    XYXT TEXT,
    MortgageAssets TEXT,
    YWJB TEXT,
    YWYID INTEGER DEFAULT -1,               -- salesman, -1 = none
    YWYRate REAL DEFAULT 0,
    DLR TEXT,
    DLRID INTEGER DEFAULT -1,               -- agent, -1 = none
    DLRRate REAL DEFAULT 0,
    SalerID INTEGER DEFAULT -1,
    OtherProv INTEGER DEFAULT -1,
    desp TEXT,
    YingHTotal REAL DEFAULT 0,
    YiHTotal REAL DEFAULT 0,
    FinStu INTEGER NOT NULL DEFAULT 0,      -- 0 outstanding, 1 settled
    CheckStu INTEGER NOT NULL DEFAULT 0,    -- 0 pre-registered, 1 effective
    WasteStu INTEGER NOT NULL DEFAULT 0,    -- 1 voided
    SZStu INTEGER NOT NULL DEFAULT 0,       -- 0 normal, 1 doubtful, 2 dead
    JTStu INTEGER NOT NULL DEFAULT 0,       -- 1 IOU received
    ZJCode TEXT,
    RLL REAL DEFAULT 0,
    ML REAL DEFAULT 0,
    MLFin REAL DEFAULT 0,
    JDStyle INTEGER NOT NULL DEFAULT 0,
    DQNoLX INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_TDKMain_BillID ON TDKMain (BillID);
CREATE INDEX IF NOT EXISTS ix_TDKMain_ClientID ON TDKMain (ClientID);
CREATE INDEX IF NOT EXISTS ix_TDKMain_OcrDate ON TDKMain (OcrDate);
CREATE INDEX IF NOT EXISTS ix_TDKMain_JDStart ON TDKMain (JDStart);
CREATE INDEX IF NOT EXISTS ix_TDKMain_YWJB ON TDKMain (YWJB);
CREATE INDEX IF NOT EXISTS ix_TDKMain_DLR ON TDKMain (DLR);
CREATE INDEX IF NOT EXISTS ix_TDKMain_UseFor ON TDKMain (UseFor);
CREATE INDEX IF NOT EXISTS ix_TDKMain_Industry ON TDKMain (Industry);
CREATE INDEX IF NOT EXISTS ix_TDKMain_ClientType ON TDKMain (ClientType);
CREATE INDEX IF NOT EXISTS ix_TDKMain_XYXT ON TDKMain (XYXT);

-- Agreed repayment lines of a loan, in ID order.
CREATE TABLE IF NOT EXISTS TDKYDDetail (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    MainID INTEGER DEFAULT 0,
    BillID TEXT,
    SortIdx INTEGER DEFAULT 0,
    YDDate TEXT,
    JXDays INTEGER DEFAULT 0,
    BJLift REAL DEFAULT 0,
    PayBJ REAL DEFAULT 0,
    PayLX REAL DEFAULT 0,
    PayTotal REAL DEFAULT 0,
    GHStu INTEGER NOT NULL DEFAULT 0,       -- 0 unpaid, 1 repaid, 2 partly repaid
    GHTotal REAL DEFAULT 0,
    GHBJ REAL DEFAULT 0,
    GHLX REAL DEFAULT 0,
    GHDate TEXT,
    NeedGH REAL DEFAULT 0,
    YCGHLX REAL DEFAULT 0,
    YCGHLXGHStu INTEGER NOT NULL DEFAULT 0, -- 1 extension interest paid
    OutTimeCust REAL DEFAULT 0,
    YQDealStu INTEGER NOT NULL DEFAULT 0,   -- 1 overdue fee already charged
    YWYRate REAL DEFAULT 0,
    DLRRate REAL DEFAULT 0,
    Desp TEXT,
    RecentTZDate TEXT,
    RecentTZDesp TEXT,
    RLL REAL DEFAULT 0
);
-- Lines of one loan in date order: serves lookups by loan and "the nearest line" queries.
CREATE INDEX IF NOT EXISTS ix_TDKYDDetail_MainID_YDDate ON TDKYDDetail (MainID, YDDate);
CREATE INDEX IF NOT EXISTS ix_TDKYDDetail_BillID ON TDKYDDetail (BillID);
CREATE INDEX IF NOT EXISTS ix_TDKYDDetail_YDDate ON TDKYDDetail (YDDate);
CREATE INDEX IF NOT EXISTS ix_TDKYDDetail_GHDate ON TDKYDDetail (GHDate);

-- Co-borrowers and guarantors of a loan, keyed by loan number.
CREATE TABLE IF NOT EXISTS TDKJKDBRInfo (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    BillID TEXT,
    UType INTEGER NOT NULL DEFAULT 0,       -- 0 co-borrower, 1 guarantor
    Name TEXT,
    SFCode TEXT,
    Tele TEXT,
    Address TEXT,
    Company TEXT
);
CREATE INDEX IF NOT EXISTS ix_TDKJKDBRInfo_BillID ON TDKJKDBRInfo (BillID);
CREATE INDEX IF NOT EXISTS ix_TDKJKDBRInfo_UType ON TDKJKDBRInfo (UType);

-- Outside lenders who fund a brokered loan, with their copied particulars.
CREATE TABLE IF NOT EXISTS TDKDSFProv (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    BillID TEXT,
    ProvID INTEGER DEFAULT 0,
    Name TEXT,
    Total REAL DEFAULT 0,
    SFCode TEXT,
    MobileCode TEXT,
    Tele TEXT,
    Address TEXT,
    Company TEXT
);
CREATE INDEX IF NOT EXISTS ix_TDKDSFProv_BillID ON TDKDSFProv (BillID);
CREATE INDEX IF NOT EXISTS ix_TDKDSFProv_Total ON TDKDSFProv (Total);

-- Attachment files of loans and financings, keyed by the contract number.
CREATE TABLE IF NOT EXISTS TDKFJ (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    BillID TEXT,
    FJName TEXT,
    ExdNAME TEXT,
    FileName TEXT
);
CREATE INDEX IF NOT EXISTS ix_TDKFJ_BillID ON TDKFJ (BillID);

-- Financing contracts: funds borrowed in from lenders.
CREATE TABLE IF NOT EXISTS TRZMain (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    BillID TEXT,
    ClientID INTEGER DEFAULT 0,             -- lender
    RZClientID INTEGER DEFAULT 0,           -- borrower picked as investment project, 0 = none
    OcrDate TEXT,
    RZStart TEXT,
    RZEnd TEXT,                             -- the zero date when there is no maturity
    Total REAL DEFAULT 0,
    YiHTotal REAL DEFAULT 0,
    LLType INTEGER NOT NULL DEFAULT 0,      -- rate unit 0..6 as for loans
    StepSays INTEGER DEFAULT 0,
    LLRate REAL DEFAULT 0,
    TCRate REAL DEFAULT 0,
    SRJX INTEGER NOT NULL DEFAULT 0,
    FinStu INTEGER NOT NULL DEFAULT 0,      -- 0 open, 1 fully paid
    MainType INTEGER NOT NULL DEFAULT 0,    -- 0 outside lender, 1 own funds
    Desp TEXT,
    TZDirect TEXT,
    YWJB TEXT,
    JTStu INTEGER NOT NULL DEFAULT 0,       -- 1 IOU issued
    CheckStu INTEGER NOT NULL DEFAULT 0,    -- 0 pre-registered, 1 effective
    WasteStu INTEGER NOT NULL DEFAULT 0,    -- 1 voided
    RLL REAL DEFAULT 0,
    TC REAL DEFAULT 0,
    SalerID INTEGER DEFAULT 0,
    DQNoLX INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_TRZMain_BillID ON TRZMain (BillID);
CREATE INDEX IF NOT EXISTS ix_TRZMain_ClientID ON TRZMain (ClientID);
CREATE INDEX IF NOT EXISTS ix_TRZMain_OcrDate ON TRZMain (OcrDate);
CREATE INDEX IF NOT EXISTS ix_TRZMain_RZStart ON TRZMain (RZStart);
CREATE INDEX IF NOT EXISTS ix_TRZMain_RZEnd ON TRZMain (RZEnd);
CREATE INDEX IF NOT EXISTS ix_TRZMain_YWJB ON TRZMain (YWJB);
CREATE INDEX IF NOT EXISTS ix_TRZMain_TZDirect ON TRZMain (TZDirect);
CREATE INDEX IF NOT EXISTS ix_TRZMain_MainType ON TRZMain (MainType);

-- Agreed payments of a financing, in ID order, with the remittance account.
CREATE TABLE IF NOT EXISTS TRZDetail (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    MainID INTEGER DEFAULT 0,
    BillID TEXT,
    SortIdx INTEGER DEFAULT 0,
    YDDate TEXT,
    JXDays INTEGER DEFAULT 0,
    BJLift REAL DEFAULT 0,
    PayBJ REAL DEFAULT 0,
    PayLX REAL DEFAULT 0,
    PayTotal REAL DEFAULT 0,
    GHStu INTEGER NOT NULL DEFAULT 0,       -- 0 unpaid, 1 paid, 2 partly paid
    GHTotal REAL DEFAULT 0,
    GHBJ REAL DEFAULT 0,
    GHLX REAL DEFAULT 0,
    GHDate TEXT,
    NeedGH REAL DEFAULT 0,
    Bank TEXT,
    KHR TEXT,
    BankNo TEXT,
    Desp TEXT
);
CREATE INDEX IF NOT EXISTS ix_TRZDetail_MainID ON TRZDetail (MainID);
CREATE INDEX IF NOT EXISTS ix_TRZDetail_BillID ON TRZDetail (BillID);
CREATE INDEX IF NOT EXISTS ix_TRZDetail_YDDate ON TRZDetail (YDDate);
CREATE INDEX IF NOT EXISTS ix_TRZDetail_GHDate ON TRZDetail (GHDate);
CREATE INDEX IF NOT EXISTS ix_TRZDetail_BankNo ON TRZDetail (BankNo);

-- Lenders the business borrows from.
CREATE TABLE IF NOT EXISTS TProvider (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TypeCode TEXT,
    ClientCode TEXT,
    ClientName TEXT,
    HYCode TEXT,
    ZJCode TEXT,
    Sex INTEGER NOT NULL DEFAULT 0,         -- 0 male, 1 female, 2 organisation
    MainType INTEGER NOT NULL DEFAULT 0,    -- 0 outside lender, 1 own funds
    Address TEXT,
    PostCode TEXT,
    Tele TEXT,
    MobileCode TEXT,
    Fax TEXT,
    HomePage TEXT,
    EMail TEXT,
    Company TEXT,
    LinkName TEXT,
    TaxCode TEXT,
    Bank TEXT,
    KHR TEXT,
    BankNo TEXT,
    Desp TEXT,
    PayStyle INTEGER NOT NULL DEFAULT 0,
    Total REAL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_TProvider_TypeCode ON TProvider (TypeCode);
CREATE INDEX IF NOT EXISTS ix_TProvider_ClientCode ON TProvider (ClientCode);
CREATE INDEX IF NOT EXISTS ix_TProvider_ClientName ON TProvider (ClientName);
CREATE INDEX IF NOT EXISTS ix_TProvider_MainType ON TProvider (MainType);

-- Two-level class tree of lenders, four code digits per level.
CREATE TABLE IF NOT EXISTS TProviderClass (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TypeCode TEXT,
    TypeName TEXT,
    ParTypeCode TEXT,
    nLeveal INTEGER NOT NULL DEFAULT 0      -- 0 root, 1 second level
);
CREATE INDEX IF NOT EXISTS ix_TProviderClass_TypeCode ON TProviderClass (TypeCode);
CREATE INDEX IF NOT EXISTS ix_TProviderClass_ParTypeCode ON TProviderClass (ParTypeCode);

-- Cash and bank accounts of the business itself.
CREATE TABLE IF NOT EXISTS TBank (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    BankName TEXT,
    BankNo TEXT,
    KHRName TEXT,
    UseStu INTEGER NOT NULL DEFAULT 0       -- 0 enabled, 1 disabled
);
CREATE INDEX IF NOT EXISTS ix_TBank_BankName ON TBank (BankName);
CREATE INDEX IF NOT EXISTS ix_TBank_BankNo ON TBank (BankNo);
CREATE INDEX IF NOT EXISTS ix_TBank_UseStu ON TBank (UseStu);

-- Running balance of each account that has had a movement, one row per account.
CREATE TABLE IF NOT EXISTS TBankTotal (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    BankID INTEGER DEFAULT 0,
    Total REAL DEFAULT 0,
    InComeTotal REAL DEFAULT 0,             -- income of the latest movement only
    OutTotal REAL DEFAULT 0                 -- outflow of the latest movement only
);
CREATE UNIQUE INDEX IF NOT EXISTS ix_TBankTotal_BankID ON TBankTotal (BankID);

-- Account movements, append-only, one row per posting.
CREATE TABLE IF NOT EXISTS TBankDetail (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    BankID INTEGER DEFAULT 0,
    OcrTime TEXT,                           -- moment of posting, not the business date
    BillType INTEGER NOT NULL DEFAULT 0,    -- event kind 0..8
    BillID TEXT,
    ProvID INTEGER DEFAULT 0,
    ClientID INTEGER DEFAULT 0,
    PreTotal REAL DEFAULT 0,
    IncomeTotal REAL DEFAULT 0,
    OutTotal REAL DEFAULT 0,
    Total REAL DEFAULT 0,
    Desp TEXT,
    YWJB TEXT,
    CustType INTEGER NOT NULL DEFAULT 0     -- 0 income, 1 outflow
);
CREATE INDEX IF NOT EXISTS ix_TBankDetail_BankID ON TBankDetail (BankID);
CREATE INDEX IF NOT EXISTS ix_TBankDetail_OcrTime ON TBankDetail (OcrTime);

-- Manual adjustments of account balances.
CREATE TABLE IF NOT EXISTS TBankTZ (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    BillID TEXT,
    OcrTime TEXT,
    BankID INTEGER DEFAULT 0,
    Total REAL DEFAULT 0,                   -- signed: negative lowers the balance
    TZType INTEGER NOT NULL DEFAULT 0,      -- 0 increase, 1 decrease
    Desp TEXT,
    YWJB TEXT,
    CheckStu INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_TBankTZ_BillID ON TBankTZ (BillID);
CREATE INDEX IF NOT EXISTS ix_TBankTZ_OcrTime ON TBankTZ (OcrTime);
CREATE INDEX IF NOT EXISTS ix_TBankTZ_BankID ON TBankTZ (BankID);
CREATE INDEX IF NOT EXISTS ix_TBankTZ_YWJB ON TBankTZ (YWJB);

-- Counterpart journal, at most one line per business type and record.
CREATE TABLE IF NOT EXISTS TXJDetail (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    BillID TEXT,
    MainID INTEGER DEFAULT 0,
    BillType INTEGER NOT NULL DEFAULT 0,    -- 0 loan out, 1 repayment, 2 financing in, 3 financing payment
    SZType INTEGER NOT NULL DEFAULT 0,      -- 0 income, 1 outflow
    OcrTime TEXT,
    ClientID INTEGER DEFAULT 0,
    ClientName TEXT,
    ProvID INTEGER DEFAULT 0,
    ProvName TEXT,
    SRTotal REAL DEFAULT 0,
    ZCTotal REAL DEFAULT 0,
    BankID INTEGER DEFAULT 0,
    BankName TEXT,
    BankNo TEXT,
    BankKRH TEXT,
    TgtBankName TEXT,
    TgtBankNo TEXT,
    TgtBankKRH TEXT,
    Desp TEXT,
    YWJB TEXT
);
CREATE UNIQUE INDEX IF NOT EXISTS ix_TXJDetail_BillType_MainID ON TXJDetail (BillType, MainID);
CREATE INDEX IF NOT EXISTS ix_TXJDetail_OcrTime ON TXJDetail (OcrTime);
CREATE INDEX IF NOT EXISTS ix_TXJDetail_ClientID ON TXJDetail (ClientID);
CREATE INDEX IF NOT EXISTS ix_TXJDetail_ProvID ON TXJDetail (ProvID);
CREATE INDEX IF NOT EXISTS ix_TXJDetail_ClientName ON TXJDetail (ClientName);
CREATE INDEX IF NOT EXISTS ix_TXJDetail_ProvName ON TXJDetail (ProvName);
CREATE INDEX IF NOT EXISTS ix_TXJDetail_BillID ON TXJDetail (BillID);

-- Borrowers.
CREATE TABLE IF NOT EXISTS TBuy (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT,
    Code TEXT,
    NameJC TEXT,
    AreaClass INTEGER NOT NULL DEFAULT 0,   -- 0 local, 1 other province, 2 abroad
    City TEXT,
    LinkName TEXT,
    Tel TEXT,
    Mobile TEXT,
    EMail TEXT,
    Fax TEXT,
    SFCode TEXT,
    Sex INTEGER NOT NULL DEFAULT 0,         -- 0 male, 1 female, 2 organisation
    Address TEXT,
    PostCode TEXT,
    HomePage TEXT,
    Bank TEXT,
    BankNo TEXT,
    FR TEXT,
    ZCZB TEXT,
    JYFW TEXT,
    Company TEXT,
    Desp TEXT,
    SXType INTEGER NOT NULL DEFAULT 0,      -- credit line: 0 none, 1 revolving, 2 per period
    SXLimit INTEGER DEFAULT 0,              -- credit line amount, whole yuan
    SXLimitDate TEXT,
    SXLimitDateE TEXT,
    SalerID INTEGER DEFAULT -1,
    UserType INTEGER NOT NULL DEFAULT 0,    -- 0 for borrowers, imported rows rely on this default
    ClientType INTEGER NOT NULL DEFAULT 0,  -- 1 for borrowers
    TrackStu INTEGER NOT NULL DEFAULT 0,
    ZDGZStu INTEGER NOT NULL DEFAULT 0,     -- attention level 0..3
    XYPJID INTEGER DEFAULT 0                -- credit grade, 0 = none
);
CREATE INDEX IF NOT EXISTS ix_TBuy_Name ON TBuy (Name);
CREATE INDEX IF NOT EXISTS ix_TBuy_Code ON TBuy (Code);
CREATE INDEX IF NOT EXISTS ix_TBuy_Bank ON TBuy (Bank);
CREATE INDEX IF NOT EXISTS ix_TBuy_BankNo ON TBuy (BankNo);
CREATE INDEX IF NOT EXISTS ix_TBuy_AreaClass ON TBuy (AreaClass);
CREATE INDEX IF NOT EXISTS ix_TBuy_SXLimit ON TBuy (SXLimit);
CREATE INDEX IF NOT EXISTS ix_TBuy_UserType ON TBuy (UserType);
CREATE INDEX IF NOT EXISTS ix_TBuy_ClientType ON TBuy (ClientType);
CREATE INDEX IF NOT EXISTS ix_TBuy_XYPJID ON TBuy (XYPJID);

-- Further contact persons of a borrower.
CREATE TABLE IF NOT EXISTS TBuyLinker (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    MainID INTEGER DEFAULT 0,
    Name TEXT,
    Duty TEXT,
    Email TEXT,
    WorkTel TEXT,
    Mobile TEXT,
    Fax TEXT,
    SFCode TEXT
);
CREATE INDEX IF NOT EXISTS ix_TBuyLinker_MainID ON TBuyLinker (MainID);

-- Attachment files of a borrower.
CREATE TABLE IF NOT EXISTS TClientFJ (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    MainID INTEGER DEFAULT 0,
    FJName TEXT,
    ExdNAME TEXT,
    FileName TEXT
);
CREATE INDEX IF NOT EXISTS ix_TClientFJ_MainID ON TClientFJ (MainID);

-- Department tree of employees, four code digits per level, up to five levels.
CREATE TABLE IF NOT EXISTS TEmpClass (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TypeCode TEXT,
    TypeName TEXT,
    ParTypeCode TEXT,
    nLeveal INTEGER NOT NULL DEFAULT 0      -- depth 0..4
);
CREATE UNIQUE INDEX IF NOT EXISTS ix_TEmpClass_TypeCode ON TEmpClass (TypeCode);
CREATE INDEX IF NOT EXISTS ix_TEmpClass_ParTypeCode ON TEmpClass (ParTypeCode);

-- Employees: salesmen and agents with their commission rates.
CREATE TABLE IF NOT EXISTS TEmployee (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Code TEXT,
    TypeCode TEXT,
    UserName TEXT,
    Sex INTEGER NOT NULL DEFAULT 0,         -- 0 male, 1 female
    TelePhone TEXT,
    MobilePhone TEXT,
    EMail TEXT,
    Address TEXT,
    PostCode TEXT,
    Desp TEXT,
    YCTCRate REAL DEFAULT 0,
    DLTCRate REAL DEFAULT 0,
    ZZStu INTEGER NOT NULL DEFAULT 0,       -- 0 left, 1 active
    FuncName TEXT,
    MaxLimit REAL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_TEmployee_Code ON TEmployee (Code);
CREATE INDEX IF NOT EXISTS ix_TEmployee_TypeCode ON TEmployee (TypeCode);
CREATE INDEX IF NOT EXISTS ix_TEmployee_ZZStu ON TEmployee (ZZStu);

-- Scoring items of the credit model with their options, as a tree.
CREATE TABLE IF NOT EXISTS TXYClassBase (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TypeCode TEXT,
    TypeName TEXT,
    ParTypeCode TEXT,
    nLeveal INTEGER NOT NULL DEFAULT 0,     -- depth 0..4
    Desp TEXT,
    Detail TEXT                             -- options, one CR-ended line each: name,min,max,
);
CREATE UNIQUE INDEX IF NOT EXISTS ix_TXYClassBase_TypeCode ON TXYClassBase (TypeCode);
CREATE INDEX IF NOT EXISTS ix_TXYClassBase_ParTypeCode ON TXYClassBase (ParTypeCode);

-- Credit grades cutting the total score into named bands.
CREATE TABLE IF NOT EXISTS TXYStandard (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    StandardName TEXT,
    ScoreMin INTEGER DEFAULT 0,             -- exclusive lower bound
    ScoreMax INTEGER DEFAULT 0,             -- inclusive upper bound
    DKLimit INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ix_TXYStandard_ScoreMin ON TXYStandard (ScoreMin);
CREATE INDEX IF NOT EXISTS ix_TXYStandard_ScoreMax ON TXYStandard (ScoreMax);

-- Options and scores chosen for a borrower in the last evaluation.
CREATE TABLE IF NOT EXISTS TXYClassPJ (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ClientID INTEGER DEFAULT 0,
    TypeCode TEXT,
    StyleName TEXT,
    Score TEXT                              -- a whole number kept as text
);
CREATE INDEX IF NOT EXISTS ix_TXYClassPJ_ClientID ON TXYClassPJ (ClientID);
CREATE INDEX IF NOT EXISTS ix_TXYClassPJ_TypeCode ON TXYClassPJ (TypeCode);

-- Contract templates, the document file being named after the row ID.
CREATE TABLE IF NOT EXISTS TContractModel (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ModName TEXT,
    ModType INTEGER NOT NULL DEFAULT 0      -- 0 loans, 1 financing
);
CREATE INDEX IF NOT EXISTS ix_TContractModel_ModType ON TContractModel (ModType);
CREATE INDEX IF NOT EXISTS ix_TContractModel_ModName ON TContractModel (ModName);

-- The one settings row of a new installation.
INSERT INTO TPara (EntName, SoftName, SFCode, FRName, Address, Tele, BillFormatD, BillFormatR,
    TQHintDays, YQLXCalc, PreRec, UseXJBank, UseXJMX, JSDay1, MonthLXType, TotalGZ, SWRLXStyle,
    TCRate, PZLeftStep, ZJRate, LogPass, ClientVer, LastDKPdDate)
VALUES ('', '民间借贷管理软件', '', '', '', '', 'D[YYYY][MM][DD][IIII]', 'R[YYYY][MM][DD][IIII]',
    10, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, '', '', NULL);
