// The shared document list's optional steps, on a kind made up here: what a kind's reader gets
// before its read, which of the file's events reach which documents, and in what order the
// steps run, so that every kind that uses them can count on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "DocumentList.h"
#include "XmlTree.h"
#include "dfeLeitor.h"

namespace lumidoc {
namespace {

struct Registro {
  std::string versao;                // put by the step before the read
  std::string versaoAoLer;           // what the reader saw of it
  std::string lido;                  // the text the reader got
  std::vector<std::string> eventos;  // "<key>" of each event handed over, in order
  size_t eventosAoCompletar = 0;
};

class Leitura {
 public:
  explicit Leitura(Registro &modelo) : modelo_(modelo) {}
  TLeitor &Leitor() { return leitor_; }
  void LerXml() {
    modelo_.versaoAoLer = modelo_.versao;
    modelo_.lido = leitor_.Arquivo();
    if (modelo_.lido.find("<falha") != std::string::npos) throw std::runtime_error("falha lida");
  }

 private:
  Registro &modelo_;
  TLeitor leitor_;
};

class Documento : public ListedDocument<Registro, Leitura> {
 public:
  template <typename L>
  explicit Documento(L & /*lista*/) {}
  const Registro &M() const { return Modelo(); }
  Registro &M() { return Modelo(); }
};

constexpr DocumentFamily kNotas[] = {DocumentFamily::NFSe};
constexpr DocumentFamily kEventos[] = {DocumentFamily::EventoNFSe};

// Every optional step.
class Lista : public DocumentList<Lista, Documento> {
 public:
  static std::span<const DocumentFamily> Familias() { return kNotas; }
  static ItemLimit Itens() { return {"NFS-e", {}, 0}; }
  static void PrepararLeitura(const LocatedDocument &localizado, Documento &documento) {
    documento.M().versao = xml::Attribute(localizado.root, "versao");
  }
  static std::span<const DocumentFamily> FamiliasDeEventos() { return kEventos; }
  static void LerEvento(const LocatedDocument &evento, Documento &documento) {
    documento.M().eventos.push_back(evento.key.substr(46));
  }
  static void CompletarCarga(const ParsedFile &, std::span<Documento *const> lidos,
                             std::vector<std::string> &avisos) {
    for (Documento *d : lidos) d->M().eventosAoCompletar = d->M().eventos.size();
    avisos.push_back(std::to_string(lidos.size()) + " lidos");
  }
};

// None of them: the kind reads its documents and nothing else.
class ListaSimples : public DocumentList<ListaSimples, Documento> {
 public:
  static std::span<const DocumentFamily> Familias() { return kNotas; }
  static ItemLimit Itens() { return {"NFS-e", {}, 0}; }
};

constexpr const char *kNs = "http://www.sped.fazenda.gov.br/nfse";

// A key of 50 characters ending in `fim` (4 characters).
std::string Chave(const std::string &fim) { return std::string(46, '1') + fim; }

std::string Nota(const std::string &fim, const std::string &corpo = "<n>1</n>") {
  return std::string("<NFSe xmlns=\"") + kNs + "\" versao=\"1.0" + fim.back() +
         "\"><infNFSe Id=\"NFS" + Chave(fim) + "\">" + corpo + "</infNFSe></NFSe>";
}

std::string Pedido(const std::string &fim) {
  return std::string("<pedRegEvento xmlns=\"") + kNs + "\"><infPedReg Id=\"PRE" + Chave(fim) +
         "\"><chNFSe>" + Chave(fim) + "</chNFSe></infPedReg></pedRegEvento>";
}

std::string Arquivo(const std::vector<std::string> &partes) {
  std::string texto = "<lote>";
  for (const std::string &p : partes) texto += p;
  return texto + "</lote>";
}

TEST(DocumentList, OPassoAntesDaLeituraDaAoLeitorOQueSeuTextoNaoTraz) {
  Lista lista;
  ASSERT_TRUE(lista.LoadFromString(Arquivo({Nota("0001"), Nota("0002")})));
  ASSERT_EQ(lista.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const Registro &m = lista[i].M();
    EXPECT_EQ(m.versaoAoLer, i == 0 ? "1.01" : "1.02");
    // The reader text is the signed element alone: the root's attribute is not in it.
    EXPECT_EQ(m.lido.find("versao"), std::string::npos) << m.lido;
    EXPECT_NE(m.lido.find("<infNFSe"), std::string::npos) << m.lido;
  }
}

// Each event of the families is handed to every document of its load, in file order; those of a
// later load never reach the documents of an earlier one. The last step sees the events read.
TEST(DocumentList, EventosDeOutraFamiliaChegamAosDocumentosDaMesmaCarga) {
  Lista lista;
  ASSERT_TRUE(lista.LoadFromString(
      Arquivo({Pedido("0009"), Nota("0001"), Pedido("0001"), Nota("0002"), Pedido("0002")})));
  const std::vector<std::string> daPrimeira = {"0009", "0001", "0002"};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(lista[i].M().eventos, daPrimeira);
    EXPECT_EQ(lista[i].M().eventosAoCompletar, 3u);
  }
  EXPECT_EQ(lista.Avisos(), std::vector<std::string>{"2 lidos"});

  ASSERT_TRUE(lista.LoadFromString(Arquivo({Nota("0003"), Pedido("0003")})));
  ASSERT_EQ(lista.Count(), 3);
  EXPECT_EQ(lista[0].M().eventos, daPrimeira);
  EXPECT_EQ(lista[2].M().eventos, std::vector<std::string>{"0003"});
  EXPECT_EQ(lista.Avisos(), std::vector<std::string>{"1 lidos"});

  // A file of events alone reads none, and the last step still runs.
  ASSERT_FALSE(ListaSimples().LoadFromString(Arquivo({Pedido("0001")})));
  Lista soEventos;
  EXPECT_FALSE(soEventos.LoadFromString(Arquivo({Pedido("0001")})));
  EXPECT_EQ(soEventos.Avisos(), std::vector<std::string>{"0 lidos"});
}

// A read that raises stops the load: the documents read and the failing one stay, named in the
// error, and no event nor last step runs on a half-read file.
TEST(DocumentList, LeituraQueFalhaParaACarga) {
  const std::string caminho = ::testing::TempDir() + "lista-com-falha.xml";
  std::ofstream(caminho, std::ios::binary)
      << Arquivo({Nota("0001"), Nota("0002", "<falha/>"), Pedido("0001")});
  Lista lista;
  try {
    lista.LoadFromFile(caminho);
    FAIL() << "lido sem erro";
  } catch (const std::exception &e) {
    EXPECT_EQ(std::string(e.what()), "Arquivo \"" + caminho + "\", documento 2: falha lida");
  }
  std::remove(caminho.c_str());
  ASSERT_EQ(lista.Count(), 2);
  EXPECT_EQ(lista[1].M().versaoAoLer, "1.02");
  EXPECT_TRUE(lista[0].M().eventos.empty());
  EXPECT_EQ(lista[0].M().eventosAoCompletar, 0u);
}

// A kind without the optional steps reads its documents as written, events aside.
TEST(DocumentList, SemPassosOpcionais) {
  ListaSimples lista;
  ASSERT_TRUE(lista.LoadFromString(Arquivo({Nota("0001"), Pedido("0001")})));
  ASSERT_EQ(lista.Count(), 1);
  EXPECT_TRUE(lista[0].M().versaoAoLer.empty());
  EXPECT_TRUE(lista[0].M().eventos.empty());
  EXPECT_TRUE(lista.Avisos().empty());
}

}  // namespace
}  // namespace lumidoc
