-- The embedded demo billing database of libquorvel (SQLite): the tables and columns that the
-- library itself reads and writes, with a few rows. quorvel-demo builds it from this file.

create table VENDEDOR (
  VendCod  varchar(7)  not null primary key,
  VendNome varchar(40)
);

insert into VENDEDOR (VendCod, VendNome) values ('0000001', 'Ana Souza');
insert into VENDEDOR (VendCod, VendNome) values ('0000002', 'Bruno Lima');
insert into VENDEDOR (VendCod, VendNome) values ('0000003', 'Carla Mendes');

create table CONTA_FIN (
  ContaFinCod      varchar(7)  not null primary key,
  BcoNum           varchar(3)  not null,
  AgNum            varchar(7),
  ContaFinCCorNum  varchar(15) not null,
  ContaFinIdentCob varchar(15)
);

-- Bank 104 reads the beneficiary code (ContaFinIdentCob) of the account.
insert into CONTA_FIN values ('0000001', '104', '1234', '0001234-5', '1234567');
insert into CONTA_FIN values ('0000002', '104', '4321', '0009876-1', '7654321');
insert into CONTA_FIN values ('0000003', '237', '1234-5', '0012345-6', null);
