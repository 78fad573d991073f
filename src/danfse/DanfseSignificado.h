// What the DANFSe prints for the codes and numbers of the national NFS-e: the descriptions of
// the layout's options and the masks of the printed layout. A code the tables do not know is
// printed as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "LmdTypes.h"

namespace lumidoc::danfse {

// The description of `codigo` in the table named `tabela` ("tpAmb", "ambGer", "tpEmit",
// "cStat", "finNFSe", "opSimpNac", "regApTribSN", "regEspTrib", "tribISSQN", "tpRetISSQN",
// "tpImunidade", "tpSusp", "tpRetPisCofins", "indFinal"); "" for an empty code.
std::string Descricao(std::string_view tabela, std::string_view codigo);

// "-" for a field without data (the DANFSe's mark for it), else the text.
std::string OuTraco(std::string texto);

// R$ 1.234,56 and 2,00 %; "" when absent.
std::string Moeda(const std::optional<Currency> &valor);
std::string Percentual(const std::optional<double> &taxa);

// nn.nnn.nnn/nnnn-nn for 14 characters (letters kept), nnn.nnn.nnn-nn for 11, else as written.
std::string Documento(std::string_view numero);
// The mask of the tag the number came from: a CNPJ of 14 characters, a CPF of 11 digits; a
// number that does not fit its tag's mask (14 digits written as a CPF) is printed as written.
std::string DocumentoDaTag(std::string_view CNPJ, std::string_view CPF, std::string_view NIF);
// nn.nnn-nnn for 8 digits, else as written.
std::string Cep(std::string_view cep);
// nn.nn.nn for a six-digit cTribNac; n.nnnn.nn.nn for a nine-digit NBS; else as written.
std::string CodigoTributacao(std::string_view codigo);
std::string CodigoNBS(std::string_view codigo);
// DD/MM/AAAA from AAAA-MM-DD...; DD/MM/AAAA hh:mm:ss from AAAA-MM-DDThh:mm:ss, the time as
// written (no time-zone conversion). "" for an empty text.
std::string Data(std::string_view texto);
std::string DataHora(std::string_view texto);
// The state of an IBGE municipality code (its first two digits); "" for an unknown one.
std::string UfDoMunicipio(std::string_view cMun);

}  // namespace lumidoc::danfse
