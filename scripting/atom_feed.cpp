#include "scripting/atom_feed.h"

#include <cstdio>
#include <map>

#include "common/program_info.h"
#include "common/safe_text.h"
#include "scripting/calendar.h"
#include "scripting/json_table.h"
#include "scripting/text_codec.h"

namespace scripting {
namespace {

std::string AtomDate(int year, int month, int day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT00:00:00Z", year, month, day);
  return buf;
}

// The page's address without a fragment, which the entries' ids add.
std::string_view PageOf(std::string_view url) { return url.substr(0, url.find('#')); }

// FNV-1a, 64 bits: a short, fixed mark of an item's bytes that needs no
// library and gives the same value on every machine.
constexpr uint64_t kFnvStart = 14695981039346656037ull;
uint64_t Fnv1a(std::string_view bytes, uint64_t h = kFnvStart) {
  for (const char c : bytes) {
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// The item as a reader knows it: its date, its header and its text as shown.
// Its place changes with every move, add and delete before it, and its stored
// bytes with every change of colour: neither names it.
std::string ItemMark(const common::NewsItem& item) {
  uint64_t h = Fnv1a(item.Header.str());
  for (const std::string& line : ShownLines(item)) h = Fnv1a(line, Fnv1a("\n", h));
  char buf[48];
  std::snprintf(buf, sizeof buf, "news-%04u%02u%02u-%016llx", item.Year, item.Month, item.Day,
                static_cast<unsigned long long>(h));
  return buf;
}

// The item's text for a reader: one <pre>, its characters escaped for HTML
// (the feed escapes the whole again for XML). HTML drops a line end right
// after <pre>, so a text that starts with an empty line is given one more.
std::string PreformattedText(const common::NewsItem& item) {
  std::string text;
  for (const std::string& line : ShownLines(item)) text += line + "\n";
  if (!text.empty()) text.pop_back();
  std::string html = "<pre>";
  if (!text.empty() && text[0] == '\n') html += '\n';
  for (const char c : text) {
    switch (c) {
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '&': html += "&amp;"; break;
      default: html += c;
    }
  }
  return html + "</pre>";
}

void Element(std::string& out, std::string_view indent, std::string_view name, std::string_view text,
             std::string_view attributes = "") {
  out += indent;
  out += "<";
  out += name;
  out += attributes;
  out += ">";
  out += XmlEscape(text);
  out += "</";
  out += name;
  out += ">\n";
}

}  // namespace

std::string XmlEscape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;  // so "]]>" never stands in the text
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string FeedTextProblem(std::string_view text, FeedText kind) {
  if (text.empty()) return "is empty";
  // SafeText escapes a backslash as two characters and anything else it
  // escapes (controls, broken UTF-8, bidi controls) as four or more: text it
  // only lengthens by its backslashes holds nothing unsafe.
  size_t backslashes = 0;
  for (const char c : text) backslashes += c == '\\';
  if (common::SafeText(text).size() != text.size() + backslashes) {
    return "holds a control character or bytes that are not UTF-8";
  }
  if (kind == FeedText::Title) return "";
  // An absolute URL: a scheme ("https:"), then no blank anywhere.
  const size_t colon = text.find(':');
  const auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  bool scheme = colon != std::string_view::npos && colon > 0 && alpha(text[0]) && colon + 1 < text.size();
  for (size_t i = 0; scheme && i < colon; ++i) {
    const char c = text[i];
    scheme = alpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  }
  if (!scheme) return "is not an absolute URL (such as https://bbs.example.org/news.html)";
  if (text.find_first_of(" \t") != std::string_view::npos) return "holds a blank; a URL has none";
  return "";
}

std::vector<std::string> ItemAnchors(const common::NewsTable& table) {
  std::vector<std::string> anchors(static_cast<size_t>(table.ItemCount) + 1);
  std::map<std::string, int> seen;  // items alike in date, header and text share a mark
  for (int n = 1; n <= table.ItemCount; ++n) {
    std::string anchor = ItemMark(table.Item(n));
    if (const int before = seen[anchor]++; before > 0) anchor += "-" + std::to_string(before + 1);
    anchors[static_cast<size_t>(n)] = std::move(anchor);
  }
  return anchors;
}

std::string EntryId(std::string_view url, std::string_view anchor) {
  return std::string(PageOf(url)) + "#" + std::string(anchor);
}

FeedDocument AtomFeed(const common::NewsTable& table, std::string_view url, std::string_view title,
                      const platform::Date& today) {
  FeedDocument feed;
  std::string entries;
  std::string latest;
  const std::vector<std::string> anchors = ItemAnchors(table);
  for (int n = 1; n <= table.ItemCount; ++n) {
    const common::NewsItem& item = table.Item(n);
    if (!ItemDate(item)) {
      feed.undated.push_back(n);
      continue;
    }
    const std::string id = EntryId(url, anchors[static_cast<size_t>(n)]);
    const std::string updated = AtomDate(item.Year, item.Month, item.Day);
    if (updated > latest) latest = updated;
    entries += "  <entry>\n";
    Element(entries, "    ", "id", id);
    Element(entries, "    ", "title", Cp437ToUtf8Text(item.Header.str(), Nul::AsSpace), " type=\"text\"");
    Element(entries, "    ", "updated", updated);
    entries += "    <link rel=\"alternate\" type=\"text/html\" href=\"" + XmlEscape(id) + "\"/>\n";
    Element(entries, "    ", "content", PreformattedText(item), " type=\"html\"");
    entries += "  </entry>\n";
  }
  if (latest.empty()) latest = AtomDate(today.year, today.month, today.day);

  std::string& out = feed.xml;
  out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\">\n";
  Element(out, "  ", "id", url);
  Element(out, "  ", "title", title, " type=\"text\"");
  Element(out, "  ", "updated", latest);
  out += "  <author>\n";
  Element(out, "    ", "name", title);
  out += "  </author>\n";
  out += "  <link rel=\"alternate\" type=\"text/html\" href=\"" + XmlEscape(url) + "\"/>\n";
  Element(out, "  ", "generator", "Vestamar vsnews", " version=\"" + std::string(common::ProjectVersion()) + "\"");
  out += entries;
  out += "</feed>\n";
  return feed;
}

}  // namespace scripting
