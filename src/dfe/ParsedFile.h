// A file of fiscal documents as every part of the program sees it: its bytes read once, parsed
// once (XmlTree.h), and the documents located in the tree by structure and namespace, each with
// its signed element, its signature, its protocol (or an event's registration) paired by
// structure and key, and the canonical form of its signed element: the bytes the digest covers,
// which are also the bytes its reader is fed. Content that belongs to no located document is
// listed, so that a file that carries some can say so; it never reaches a page.
//
// Element names are exact (letter case counts) and in the document's namespace, whatever prefix
// binds it. A kind's root in another namespace is not that kind.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "XmlTree.h"

namespace lumidoc {

// EventoNFSe: the national NFS-e's event records (evento) and requests (pedRegEvento), which the
// NFS-e's reader reads beside its note.
enum class DocumentFamily { NFe, CTe, CTeOS, CTeSimp, MDFe, NFSe, DPS, Evento, EventoNFSe };

// How a kind of document is written.
struct DocumentLayout {
  DocumentFamily family;
  std::string_view name;           // "NF-e": for the messages
  std::string_view ns;             // the layout's namespace
  std::string_view root;           // "NFe": the element that holds the signed one and the signature
  std::string_view signedElement;  // "infNFe"
  std::string_view idPrefix;       // "NFe": the Id is the prefix and the key
  size_t keyLength;                // 44 (NFS-e: 50)
  std::string_view keyElement;     // where the key is written when the Id does not hold it alone
                                   // (an event: "chNFe" inside infEvento); "" for the Id's
  std::string_view supplement;     // "infNFeSupl": beside the signed element, not signed
  std::span<const std::string_view> envelopes;  // "nfeProc", "procNFe"
  std::string_view protocol;                    // "protNFe", an event's "retEvento"
  std::string_view protocolInfo;                // "infProt", an event's "infEvento"
  std::string_view protocolKey;                 // "chNFe"
};

// Every kind the program recognises, in the order a file is searched for them.
std::span<const DocumentLayout> KnownLayouts();
const DocumentLayout &LayoutOf(DocumentFamily family);

struct LocatedDocument {
  const DocumentLayout *layout = nullptr;
  xmlNode *root = nullptr;                  // NFe
  xmlNode *signedElement = nullptr;         // infNFe
  xmlNode *signature = nullptr;             // the root's ds:Signature, or nullptr
  xmlNode *supplement = nullptr;            // infNFeSupl, or nullptr
  xmlNode *protocol = nullptr;              // paired by structure and key, or nullptr
  const LocatedDocument *within = nullptr;  // the document that embeds this one (NFS-e's DPS)
  std::string id;                           // the signed element's Id, as written
  std::string key;        // its key: exact, "" when the Id does not hold a valid one
  std::string eventType;  // an event's tpEvento
  // Why the document cannot be taken as written (two signed elements, two signatures), or "".
  std::string problem;

  // Canonical XML 1.0 of the signed element: what the digest covers. For a document written as
  // the layouts write it (no prefix, no foreign element) it is the start of ReaderText, kept once.
  std::string_view Canonical() const {
    return canonicalApart.empty() && !readerText.empty()
               ? std::string_view(readerText).substr(0, canonicalLength)
               : std::string_view(canonicalApart);
  }
  // The canonical form of the signed element, then of its supplement, signature and protocol:
  // all a reader of this document gets. The document's own elements are written without a
  // prefix; elements of another namespace are left out (and listed as outside content).
  const std::string &ReaderText() const { return readerText; }

  std::string readerText;
  size_t canonicalLength = 0;
  std::string canonicalApart;  // when the reader's form of the signed element differs
};

class ParsedFile {
 public:
  // The bytes of a file (or a text) parsed and its documents located. Raises ELmdDFeException
  // naming the file (or "O texto" when `nome` is empty) with line and column when the XML is
  // malformed, and when it is beyond the limits of dfeCarga.h.
  static std::shared_ptr<const ParsedFile> FromBytes(std::string_view bytes,
                                                     const std::string &nome);

  const std::string &Nome() const { return nome_; }
  const std::vector<LocatedDocument> &Documents() const { return documents_; }
  // The documents of these families, in file order.
  std::vector<const LocatedDocument *> Of(std::span<const DocumentFamily> families) const;
  // Short descriptions of what lies outside every document ("<dest> (linha 3)").
  const std::vector<std::string> &Outside() const { return outside_; }
  // One sentence about it naming the file, or "" when there is none.
  std::string OutsideNotice() const;
  // When the file ends inside a document that follows complete ones (a file cut short): one
  // sentence naming the file and that document, which is not read; else "".
  const std::string &CutNotice() const { return cutNotice_; }
  // The canonical forms of the event registrations of the file (retEvento...), for the readers
  // of a document's events.
  const std::string &RegistrationsText() const { return registrations_; }
  // The event registrations (retEvento, retEventoCTe, retEventoMDFe) of the file.
  const std::vector<const xmlNode *> &Registrations() const { return registrationNodes_; }

 private:
  std::string nome_;
  std::string cutNotice_;
  std::vector<xml::XmlDocPtr> trees_;
  std::vector<LocatedDocument> documents_;
  std::vector<std::string> outside_;
  std::string registrations_;
  std::vector<const xmlNode *> registrationNodes_;
  friend class Locator;
};

using ParsedFilePtr = std::shared_ptr<const ParsedFile>;

}  // namespace lumidoc
