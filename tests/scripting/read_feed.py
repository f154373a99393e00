#!/usr/bin/env python3
# Reads an Atom feed as a feed reader does and prints what it found as JSON:
# whether the parser met a fault, the feed's title and id, and each entry's id,
# title, date, link and text.
import json
import sys

import feedparser

feed = feedparser.parse(sys.argv[1])
print(json.dumps({
    "bozo": bool(feed.bozo),
    "problem": str(feed.get("bozo_exception", "")),
    "version": feed.version,
    "title": feed.feed.get("title"),
    "id": feed.feed.get("id"),
    "updated": feed.feed.get("updated"),
    "entries": [{
        "id": e.get("id"),
        "title": e.get("title"),
        "title_type": e.get("title_detail", {}).get("type"),
        "updated": e.get("updated"),
        "updated_parsed": list(e.updated_parsed[:6]) if e.get("updated_parsed") else None,
        "links": [{"rel": l.get("rel"), "type": l.get("type"), "href": l.get("href")} for l in e.get("links", [])],
        "content": e.content[0].value if e.get("content") else None,
        "content_type": e.content[0].type if e.get("content") else None,
    } for e in feed.entries],
}, ensure_ascii=False))
