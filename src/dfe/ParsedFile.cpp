#include "ParsedFile.h"

#include <algorithm>
#include <functional>

#include "LmdTypes.h"
#include "LmdUtil.h"
#include "dfeCarga.h"

namespace lumidoc {

namespace {

constexpr std::string_view kNFeNs = "http://www.portalfiscal.inf.br/nfe";
constexpr std::string_view kCTeNs = "http://www.portalfiscal.inf.br/cte";
constexpr std::string_view kMDFeNs = "http://www.portalfiscal.inf.br/mdfe";
constexpr std::string_view kNFSeNs = "http://www.sped.fazenda.gov.br/nfse";
constexpr std::string_view kDsigNs = "http://www.w3.org/2000/09/xmldsig#";

constexpr std::string_view kNFeEnvelopes[] = {"nfeProc", "procNFe"};
constexpr std::string_view kCTeEnvelopes[] = {"cteProc", "procCTe"};
constexpr std::string_view kCTeOSEnvelopes[] = {"cteOSProc", "procCTeOS"};
constexpr std::string_view kCTeSimpEnvelopes[] = {"cteSimpProc", "cteProcSimp"};
constexpr std::string_view kMDFeEnvelopes[] = {"mdfeProc"};
constexpr std::string_view kNFeEventEnvelopes[] = {"procEventoNFe", "envEvento"};
constexpr std::string_view kCTeEventEnvelopes[] = {"procEventoCTe", "envEventoCTe"};
constexpr std::string_view kMDFeEventEnvelopes[] = {"procEventoMDFe", "envEventoMDFe"};

using enum DocumentFamily;

constexpr DocumentLayout kLayouts[] = {
    {NFe, "NF-e", kNFeNs, "NFe", "infNFe", "NFe", 44, "", "infNFeSupl", kNFeEnvelopes, "protNFe",
     "infProt", "chNFe"},
    {CTe, "CT-e", kCTeNs, "CTe", "infCte", "CTe", 44, "", "infCTeSupl", kCTeEnvelopes, "protCTe",
     "infProt", "chCTe"},
    {CTeOS, "CT-e OS", kCTeNs, "CTeOS", "infCte", "CTe", 44, "", "infCTeSupl", kCTeOSEnvelopes,
     "protCTe", "infProt", "chCTe"},
    {CTeSimp, "CT-e Simplificado", kCTeNs, "CTeSimp", "infCte", "CTe", 44, "", "infCTeSupl",
     kCTeSimpEnvelopes, "protCTe", "infProt", "chCTe"},
    {MDFe, "MDF-e", kMDFeNs, "MDFe", "infMDFe", "MDFe", 44, "", "infMDFeSupl", kMDFeEnvelopes,
     "protMDFe", "infProt", "chMDFe"},
    {NFSe, "NFS-e", kNFSeNs, "NFSe", "infNFSe", "NFS", 50, "", "", {}, "", "", ""},
    {DPS, "DPS", kNFSeNs, "DPS", "infDPS", "DPS", 42, "", "", {}, "", "", ""},
    {Evento, "evento de NF-e", kNFeNs, "evento", "infEvento", "ID", 44, "chNFe", "",
     kNFeEventEnvelopes, "retEvento", "infEvento", "chNFe"},
    {Evento, "evento de CT-e", kCTeNs, "eventoCTe", "infEvento", "ID", 44, "chCTe", "",
     kCTeEventEnvelopes, "retEventoCTe", "infEvento", "chCTe"},
    {Evento, "evento de MDF-e", kMDFeNs, "eventoMDFe", "infEvento", "ID", 44, "chMDFe", "",
     kMDFeEventEnvelopes, "retEventoMDFe", "infEvento", "chMDFe"},
    // Last, so that an evento without namespace stays the NF-e's. The issuing system's record of
    // an event holds the request it registered; the key is the note's, inside the request.
    {EventoNFSe,
     "evento de NFS-e",
     kNFSeNs,
     "evento",
     "infEvento",
     "EVT",
     50,
     "pedRegEvento/infPedReg/chNFSe",
     "",
     {},
     "",
     "",
     ""},
    {EventoNFSe,
     "pedido de evento de NFS-e",
     kNFSeNs,
     "pedRegEvento",
     "infPedReg",
     "PRE",
     50,
     "chNFSe",
     "",
     {},
     "",
     "",
     ""},
};

std::string_view NameOf(const xmlNode *node) { return reinterpret_cast<const char *>(node->name); }

std::string QualifiedName(const xmlNode *node) {
  std::string name;
  if (node->ns && node->ns->prefix)
    name = std::string(reinterpret_cast<const char *>(node->ns->prefix)) + ":";
  return name + std::string(NameOf(node));
}

// The layout's namespace, or none: small hand-written files leave it out.
bool InLayout(const xmlNode *node, const DocumentLayout &layout) {
  const std::string_view ns = xml::NamespaceOf(node);
  return ns == layout.ns || ns.empty();
}

bool HoldsElements(const xmlNode *node) {
  for (const xmlNode *child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) return true;
  return false;
}

bool IsBlankText(const xmlNode *node) {
  if (node->type != XML_TEXT_NODE && node->type != XML_CDATA_SECTION_NODE) return true;
  for (const xmlChar *c = node->content; c && *c; ++c)
    if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') return false;
  return true;
}

}  // namespace

std::span<const DocumentLayout> KnownLayouts() { return kLayouts; }

const DocumentLayout &LayoutOf(DocumentFamily family) {
  for (const DocumentLayout &layout : kLayouts)
    if (layout.family == family) return layout;
  return kLayouts[0];
}

// Walks the trees once: envelopes, roots, protocols and registrations; then pairs them.
class Locator {
 public:
  explicit Locator(ParsedFile &file) : file_(file) {}

  void Run() {
    for (const xml::XmlDocPtr &tree : file_.trees_) Visit(xmlDocGetRootElement(tree.get()), {});
    Pair();
    for (LocatedDocument &document : file_.documents_) Canonical(document);
    // An event's registration stands for itself (a file of registrations alone is common).
    for (const Protocol &p : protocols_)
      if (!p.paired && p.layout->family != Evento)
        Outside(p.node, "protocolo sem documento correspondente");
    file_.registrationNodes_ = registrations_;
    for (const xmlNode *registration : registrations_) {
      std::string text;
      if (xml::CanonicalText(registration, text)) file_.registrations_ += text;
    }
  }

 private:
  struct Protocol {
    xmlNode *node;
    const DocumentLayout *layout;
    const xmlNode *envelope;  // nullptr: none
    std::string key;
    bool paired = false;
  };
  struct Pending {
    size_t document;
    const xmlNode *envelope;
  };

  const DocumentLayout *RootLayout(const xmlNode *node) const {
    for (const DocumentLayout &layout : kLayouts)
      if (xml::IsElement(node, layout.root) && InLayout(node, layout)) return &layout;
    return nullptr;
  }
  const DocumentLayout *EnvelopeLayout(const xmlNode *node) const {
    for (const DocumentLayout &layout : kLayouts)
      for (const std::string_view envelope : layout.envelopes)
        if (xml::IsElement(node, envelope) && InLayout(node, layout)) return &layout;
    return nullptr;
  }
  const DocumentLayout *ProtocolLayout(const xmlNode *node) const {
    for (const DocumentLayout &layout : kLayouts)
      if (!layout.protocol.empty() && xml::IsElement(node, layout.protocol) &&
          InLayout(node, layout))
        return &layout;
    return nullptr;
  }

  void Outside(const xmlNode *node, std::string_view why = {}) {
    std::string text =
        "<" + QualifiedName(node) + "> (linha " + std::to_string(xml::LineOf(node)) + ")";
    if (!why.empty()) text += ": " + std::string(why);
    file_.outside_.push_back(std::move(text));
  }

  bool HoldsDocument(const xmlNode *node) const {
    if (RootLayout(node) || EnvelopeLayout(node) || ProtocolLayout(node)) return true;
    for (const xmlNode *child = node->children; child; child = child->next)
      if (child->type == XML_ELEMENT_NODE && HoldsDocument(child)) return true;
    return false;
  }

  static bool HoldsSignedElement(const xmlNode *node) {
    for (const DocumentLayout &layout : kLayouts)
      if (xml::IsElement(node, layout.signedElement)) return true;
    for (const xmlNode *child = node->children; child; child = child->next)
      if (child->type == XML_ELEMENT_NODE && HoldsSignedElement(child)) return true;
    return false;
  }

  void Visit(xmlNode *node, const xmlNode *envelope) {
    if (!node || node->type != XML_ELEMENT_NODE) return;
    if (const DocumentLayout *layout = RootLayout(node)) {
      Root(node, *layout, envelope, nullptr);
      return;
    }
    if (const DocumentLayout *layout = ProtocolLayout(node)) {
      AddProtocol(node, *layout, envelope);
      return;
    }
    const bool isEnvelope = EnvelopeLayout(node) != nullptr;
    if (!isEnvelope && !HoldsDocument(node)) {
      // A lot of events numbers itself (idLote, which the layout requires): that is the lot's,
      // read by nobody and hiding nothing.
      if (envelope && xml::IsElement(node, "idLote") && !HoldsElements(node) &&
          EnvelopeLayout(envelope) && EnvelopeLayout(envelope)->family == Evento)
        return;
      // A wrapper's own data (a batch's idLote) is no document's; a signed element out of its
      // place is one that the file would have a reader take for the document's.
      if (envelope || HoldsSignedElement(node)) Outside(node);
      return;
    }
    for (xmlNode *child = node->children; child; child = child->next) {
      if (child->type == XML_ELEMENT_NODE)
        Visit(child, isEnvelope ? node : envelope);
      else if (isEnvelope && !IsBlankText(child))
        Outside(node, "texto fora dos documentos");
    }
  }

  void AddProtocol(xmlNode *node, const DocumentLayout &layout, const xmlNode *envelope) {
    const xmlNode *info = xml::Child(node, layout.protocolInfo);
    protocols_.push_back(
        {node, &layout, envelope, xml::Text(xml::Child(info, layout.protocolKey))});
    if (layout.family == Evento) registrations_.push_back(node);
  }

  void Root(xmlNode *node, const DocumentLayout &layout, const xmlNode *envelope,
            const LocatedDocument *within) {
    LocatedDocument document;
    document.layout = &layout;
    document.root = node;
    document.within = within;
    int signedElements = 0, signatures = 0;
    std::vector<xmlNode *> embedded;
    const std::string_view ns = xml::NamespaceOf(node);
    for (xmlNode *child = node->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) {
        if (!IsBlankText(child)) Outside(node, "texto fora do elemento assinado");
        continue;
      }
      if (xml::IsElementIn(child, layout.signedElement, ns)) {
        if (++signedElements == 1) document.signedElement = child;
      } else if (xml::IsElementIn(child, "Signature", kDsigNs)) {
        if (++signatures == 1) document.signature = child;
      } else if (!layout.supplement.empty() && xml::IsElementIn(child, layout.supplement, ns) &&
                 !document.supplement) {
        document.supplement = child;
      } else {
        Outside(child, "fora do elemento assinado");
      }
    }
    if (signedElements == 0)
      document.problem = "o documento não tem o elemento " + std::string(layout.signedElement);
    else if (signedElements > 1)
      document.problem = "o documento tem mais de um elemento " + std::string(layout.signedElement);
    else if (signatures > 1)
      document.problem = "o documento tem mais de uma assinatura";
    if (document.signedElement) {
      document.id = xml::Attribute(document.signedElement, "Id");
      std::string key;
      if (!layout.keyElement.empty()) {
        key = Trim(xml::Text(xml::Descendant(document.signedElement, layout.keyElement)));
        document.eventType = Trim(xml::Text(xml::Child(document.signedElement, "tpEvento")));
      } else if (document.id.starts_with(layout.idPrefix)) {
        key = document.id.substr(layout.idPrefix.size());
      }
      if (key.size() == layout.keyLength) document.key = std::move(key);
      // The NFS-e embeds the DPS it was made from: a document of its own, with its signature.
      if (layout.family == NFSe)
        for (xmlNode *child = document.signedElement->children; child; child = child->next)
          if (xml::IsElementIn(child, "DPS", ns)) embedded.push_back(child);
    }
    file_.documents_.push_back(std::move(document));
    pending_.push_back({file_.documents_.size() - 1, envelope});
    for (xmlNode *dps : embedded) Root(dps, LayoutOf(DPS), nullptr, nullptr);
  }

  // The protocol in the document's envelope with its key (or the envelope's only one), else the
  // one with its key anywhere in the file.
  void Pair() {
    for (const Pending &pending : pending_) {
      LocatedDocument &document = file_.documents_[pending.document];
      if (document.layout->protocol.empty()) continue;
      Protocol *found = nullptr;
      int inEnvelope = 0;
      Protocol *onlyInEnvelope = nullptr;
      for (Protocol &p : protocols_) {
        if (p.paired || p.layout->protocol != document.layout->protocol) continue;
        const bool sameKey = !document.key.empty() && p.key == document.key;
        if (pending.envelope && p.envelope == pending.envelope) {
          ++inEnvelope;
          onlyInEnvelope = &p;
          if (sameKey) found = &p;
        }
      }
      if (!found && pending.envelope && inEnvelope == 1) found = onlyInEnvelope;
      for (Protocol &p : protocols_) {
        if (found) break;
        if (!p.paired && p.layout->protocol == document.layout->protocol && !p.envelope &&
            !document.key.empty() && p.key == document.key)
          found = &p;
      }
      if (found) {
        found->paired = true;
        document.protocol = found->node;
      }
    }
  }

  // The canonical form of the signed element, and the reader's text.
  void Canonical(LocatedDocument &document) {
    if (!document.signedElement) return;
    std::string canonical;
    if (!xml::CanonicalText(document.signedElement, canonical))
      document.problem = "a forma canônica do documento não pôde ser gerada";
    if (NeedsPlainForm(document.signedElement, xml::NamespaceOf(document.signedElement))) {
      document.readerText = ReaderForm(document.signedElement, canonical);
      document.canonicalApart = std::move(canonical);
    } else {
      document.canonicalLength = canonical.size();
      document.readerText = std::move(canonical);
    }
    for (const xmlNode *part : {static_cast<const xmlNode *>(document.supplement),
                                static_cast<const xmlNode *>(document.signature),
                                static_cast<const xmlNode *>(document.protocol)}) {
      if (!part) continue;
      std::string text;
      if (xml::CanonicalText(part, text)) document.readerText += ReaderForm(part, text);
    }
  }

  // The canonical text itself, unless an element of the subtree binds the document's namespace
  // to a prefix or belongs to another namespace: then a copy with the document's elements
  // unprefixed and the others left out (each one listed).
  std::string ReaderForm(const xmlNode *top, const std::string &canonical) {
    const std::string_view own = xml::NamespaceOf(top);
    if (!NeedsPlainForm(top, own)) return canonical;
    xml::XmlDocPtr copy(xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0")));
    xmlNode *root = copy ? xmlDocCopyNode(const_cast<xmlNode *>(top), copy.get(), 1) : nullptr;
    if (!root) return canonical;
    xmlDocSetRootElement(copy.get(), root);
    xmlNs *plain =
        own.empty()
            ? nullptr
            : xmlNewNs(root, reinterpret_cast<const xmlChar *>(std::string(own).c_str()), nullptr);
    Plain(root, top, own, plain);
    std::string text;
    return xml::CanonicalText(root, text) ? text : canonical;
  }

  static bool NeedsPlainForm(const xmlNode *node, std::string_view ns) {
    if (xml::NamespaceOf(node) != ns || (node->ns && node->ns->prefix)) return true;
    for (const xmlNode *child = node->children; child; child = child->next)
      if (child->type == XML_ELEMENT_NODE && NeedsPlainForm(child, ns)) return true;
    return false;
  }

  // `original` walks beside `copy`, for the line numbers of what is left out.
  void Plain(xmlNode *copy, const xmlNode *original, std::string_view ns, xmlNs *plain) {
    if (plain && copy->ns != plain) copy->ns = plain;
    xmlNode *child = copy->children;
    const xmlNode *from = original->children;
    while (child) {
      xmlNode *next = child->next;
      if (child->type == XML_ELEMENT_NODE) {
        if (xml::NamespaceOf(child) != ns) {
          // The DPS inside an NFS-e carries its own signature: a document of its own (checked as
          // the DPS's), not content out of place.
          const bool assinaturaDaDPS = from && xml::IsElementIn(from, "Signature", kDsigNs) &&
                                       xml::IsElementIn(original, "DPS", kNFSeNs);
          if (!assinaturaDaDPS) Outside(from, "elemento de outro namespace dentro do documento");
          xmlUnlinkNode(child);
          xmlFreeNode(child);
        } else {
          Plain(child, from, ns, plain);
        }
      }
      child = next;
      from = from ? from->next : nullptr;
    }
  }

  ParsedFile &file_;
  std::vector<Protocol> protocols_;
  std::vector<Pending> pending_;
  std::vector<const xmlNode *> registrations_;
};

std::shared_ptr<const ParsedFile> ParsedFile::FromBytes(std::string_view bytes,
                                                        const std::string &nome) {
  const std::string subject = nome.empty() ? "O texto" : "O arquivo \"" + nome + "\"";
  if (bytes.size() > kTamanhoMaximoArquivo)
    throw ELmdDFeException(subject + " tem " + std::to_string((bytes.size() + (1u << 19)) >> 20) +
                           " MB; um arquivo de documentos fiscais tem no máximo " +
                           std::to_string(kTamanhoMaximoArquivo >> 20) + " MB.");
  auto file = std::make_shared<ParsedFile>();
  file->nome_ = nome;
  std::string error;
  bool cortado = false;
  {
    std::string decoded;
    file->trees_ = xml::ParseDocuments(xml::FileText(bytes, decoded), error, &cortado);
  }
  if (cortado) {
    const size_t lidos = file->trees_.size();
    file->cutNotice_ = subject + " termina no meio do documento " + std::to_string(lidos + 1) +
                       ": esse documento está incompleto e não foi lido; " +
                       (lidos == 1 ? "o anterior foi lido." : "os anteriores foram lidos.");
  }
  if (!error.empty())
    throw ELmdDFeException((nome.empty() ? std::string() : "Arquivo \"" + nome + "\": ") + error +
                           ".");
  Locator(*file).Run();
  if (file->documents_.size() > static_cast<size_t>(kMaximoDocumentos))
    throw ELmdDFeException(subject + " tem mais de " + std::to_string(kMaximoDocumentos) +
                           " documentos; o arquivo foi recusado.");
  return file;
}

std::vector<const LocatedDocument *> ParsedFile::Of(
    std::span<const DocumentFamily> families) const {
  std::vector<const LocatedDocument *> found;
  for (const LocatedDocument &document : documents_)
    if (std::find(families.begin(), families.end(), document.layout->family) != families.end())
      found.push_back(&document);
  return found;
}

std::string ParsedFile::OutsideNotice() const {
  if (outside_.empty()) return {};
  std::string text = (nome_.empty() ? std::string("O texto") : "O arquivo \"" + nome_ + "\"") +
                     " traz conteúdo fora dos documentos, que não foi lido nem impresso: ";
  const size_t shown = std::min<size_t>(outside_.size(), 5);
  for (size_t i = 0; i < shown; ++i) text += (i ? "; " : "") + outside_[i];
  if (outside_.size() > shown)
    text += " e mais " + std::to_string(outside_.size() - shown) + " elemento(s)";
  return text + ".";
}

}  // namespace lumidoc
