select * from TDKMain;
select * from TDKYDDetail;
