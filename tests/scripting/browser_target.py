#!/usr/bin/env python3
# Opens an address in headless Chromium, as a reader's click on a link does,
# and prints as JSON what the browser made of its fragment once the page has
# loaded: the id of the element it took as the target (:target), and where
# that element's top stands in the window (0: scrolled to the top of it).
# Talks to the browser over its DevTools pipe (file descriptors 3 and 4).
#
#   browser_target.py PROFILE_DIR ADDRESS
import json
import os
import subprocess
import sys
import time

profile, address = sys.argv[1], sys.argv[2]
to_browser_r, to_browser_w = os.pipe()
from_browser_r, from_browser_w = os.pipe()


def child_fds():
    os.dup2(to_browser_r, 3)
    os.dup2(from_browser_w, 4)


flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--hide-scrollbars", "--window-size=820,400",
         "--remote-debugging-pipe", "--user-data-dir=" + profile]
if os.getuid() == 0:
    flags.append("--no-sandbox")
browser = subprocess.Popen(["chromium"] + flags + ["about:blank"], preexec_fn=child_fds, pass_fds=(3, 4),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(to_browser_r)
os.close(from_browser_w)
pending = b""
last_id = 0


def send(method, params=None, session=None):
    global last_id
    last_id += 1
    message = {"id": last_id, "method": method, "params": params or {}}
    if session:
        message["sessionId"] = session
    os.write(to_browser_w, json.dumps(message).encode() + b"\0")
    return last_id


def receive():
    global pending
    while b"\0" not in pending:
        chunk = os.read(from_browser_r, 65536)
        if not chunk:
            sys.exit("the browser closed its pipe")
        pending += chunk
    message, pending = pending.split(b"\0", 1)
    return json.loads(message)


def call(method, params=None, session=None):
    wanted = send(method, params, session)
    while True:
        message = receive()
        if message.get("id") == wanted:
            if "error" in message:
                sys.exit(method + ": " + json.dumps(message["error"]))
            return message["result"]


try:
    target = call("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    call("Page.enable", session=session)
    call("Page.navigate", {"url": address}, session=session)
    probe = ("JSON.stringify({ready: document.readyState, target: (document.querySelector(':target') || {}).id"
             " || null, top: document.querySelector(':target') ?"
             " Math.round(document.querySelector(':target').getBoundingClientRect().top) : null,"
             " scrolled: Math.round(window.scrollY)})")
    found = {}
    for _ in range(100):
        result = call("Runtime.evaluate", {"expression": probe, "returnByValue": True}, session)
        found = json.loads(result["result"]["value"])
        if found["ready"] == "complete" and (found["target"] is None or found["top"] == 0):
            break
        time.sleep(0.05)
    del found["ready"]
    print(json.dumps(found))
finally:
    browser.kill()
    browser.wait()
