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

// FNV-1a, 64 bits: a short, fixed mark of the header's bytes that needs no
// library and gives the same value on every machine.
uint64_t Fnv1a(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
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

std::string FeedTextProblem(std::string_view text, bool url) {
  if (text.empty()) return "is empty";
  // SafeText escapes a backslash as two characters and anything else it
  // escapes (controls, broken UTF-8, bidi controls) as four or more: text it
  // only lengthens by its backslashes holds nothing unsafe.
  size_t backslashes = 0;
  for (const char c : text) backslashes += c == '\\';
  if (common::SafeText(text).size() != text.size() + backslashes) {
    return "holds a control character or bytes that are not UTF-8";
  }
  if (!url) return "";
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

std::string EntryId(std::string_view url, const common::NewsItem& item) {
  // An item's place changes with every move, add and delete before it, and its
  // stored bytes with every change of colour: neither names it for a reader.
  // Its date and header are what a reader knows it by; a save on another day,
  // or a new header, is news again and a new entry.
  char buf[48];
  std::snprintf(buf, sizeof buf, "#news-%04u%02u%02u-%016llx", item.Year, item.Month, item.Day,
                static_cast<unsigned long long>(Fnv1a(item.Header.str())));
  return std::string(PageOf(url)) + buf;
}

FeedDocument AtomFeed(const common::NewsTable& table, std::string_view url, std::string_view title,
                      const platform::Date& today) {
  FeedDocument feed;
  std::string entries;
  std::string latest;
  std::map<std::string, int> ids;  // two items of one day under one header share a mark
  for (int n = 1; n <= table.ItemCount; ++n) {
    const common::NewsItem& item = table.Item(n);
    if (!ItemDate(item)) {
      feed.undated.push_back(n);
      continue;
    }
    std::string id = EntryId(url, item);
    if (const int seen = ids[id]++; seen > 0) id += "-" + std::to_string(seen + 1);
    const std::string updated = AtomDate(item.Year, item.Month, item.Day);
    if (updated > latest) latest = updated;
    std::string text;
    for (const std::string& line : ShownLines(item)) text += line + "\n";
    if (!text.empty()) text.pop_back();
    entries += "  <entry>\n";
    Element(entries, "    ", "id", id);
    Element(entries, "    ", "title", Cp437ToUtf8Text(item.Header.str(), false), " type=\"text\"");
    Element(entries, "    ", "updated", updated);
    Element(entries, "    ", "content", text, " type=\"text\"");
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
