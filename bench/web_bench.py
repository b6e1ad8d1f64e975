#!/usr/bin/env python3
"""Figures of the browser build in headless Chromium (phone viewport, software GL):
time from navigation to the first title frame, bytes downloaded before it, and the
median time the game spends in a frame (and the median time between frames) on the
title and on a 7-column board.

usage: web_bench.py [SITE_DIR]   (default build-web/site; build it with scripts/web --no-serve)
"""
import json
import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
from browser import Browser, StaticServer  # noqa: E402

BYTES_BEFORE = """
const t = window.tessraTitleShownAt;
const nav = performance.getEntriesByType('navigation')[0];
let bytes = nav ? (nav.transferSize || nav.encodedBodySize) : 0;
for (const e of performance.getEntriesByType('resource'))
  if (e.responseEnd <= t) bytes += e.transferSize || e.encodedBodySize;
return bytes;
"""


def median_frame(b, frames=120):
    start = b.js("return Module._tessra_frame_count();")
    b.wait_for("Module._tessra_frame_count() >= %d" % (start + frames), 60, "%d frames" % frames)
    return (b.js("return Module._tessra_median_frame_ms(%d, 0);" % frames),
            b.js("return Module._tessra_median_frame_ms(%d, 1);" % frames))


def columns(b):
    scene = json.loads(b.js("return Module.ccall('tessra_scene_json', 'string', [], []);"))["scene"]
    xs, todo = set(), [scene]
    while todo:
        n = todo.pop()
        if n["class"] == "Block":
            xs.add(round(n["world"][0]))
        todo.extend(n.get("children", []))
    return len(xs)


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build-web", "site")
    if not os.path.exists(os.path.join(site, "tessra.wasm")):
        print("web_bench: no browser build in %s (run scripts/web --no-serve)" % site)
        return 2
    server, b = StaticServer(site), Browser()
    try:
        b.open(server.url)
        title_ms = b.wait_for("window.tessraTitleShownAt", 120, "the title")
        bytes_before = b.js(BYTES_BEFORE)
        time.sleep(1.5)  # past the title's entrance
        title_frame = median_frame(b)
        b.wait_for("window.tessraStagesReady()", 120, "the stage files")
        # The first stage of the last mode is a 7-column board.
        assert b.js("return Module._tessra_open_stage(7, 1);"), "stage 7:1 does not open"
        deadline = time.time() + 30
        while columns(b) != 7 and time.time() < deadline:
            time.sleep(0.2)
        assert columns(b) == 7, "stage 7:1 shows %d columns" % columns(b)
        time.sleep(1.0)
        board_frame = median_frame(b)
    finally:
        b.close()
        server.close()
    print("navigation to first title frame: %.0f ms" % title_ms)
    print("bytes downloaded before it:      %d" % bytes_before)
    for name, (cost, interval) in (("title", title_frame), ("7-column board", board_frame)):
        print("median frame time, %s: %.2f ms in the game, %.2f ms between frames" % (name, cost, interval))
    return 0


if __name__ == "__main__":
    sys.exit(main())
