#!/usr/bin/env python3
"""Figures of the browser build in headless Chromium (phone viewport, software GL) over
an emulated phone link: time from navigation to the first title frame and bytes
downloaded before it, time until the stage files are in and bytes downloaded until then,
and the median time the game spends in a frame (and the median time between frames) on
the title and on a 7-column board.

usage: web_bench.py [SITE_DIR] [--mbit N]   (default build-web/site, built with
       scripts/web --no-serve; the link carries N Mbit/s down with 60 ms latency, default
       20; --mbit 0 leaves the link unthrottled)
"""
import argparse
import json
import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
from browser import Browser, StaticServer  # noqa: E402

# Bytes of every response complete by page time arguments[0].
BYTES_BEFORE = """
const t = arguments[0];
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
    parser = argparse.ArgumentParser(description="Figures of the browser build")
    parser.add_argument("site", nargs="?", default=os.path.join(here, "..", "build-web", "site"))
    parser.add_argument("--mbit", type=float, default=20.0, help="the link's Mbit/s down (0: unthrottled)")
    args = parser.parse_args()
    site = args.site
    if not os.path.exists(os.path.join(site, "tessra.wasm")):
        print("web_bench: no browser build in %s (run scripts/web --no-serve)" % site)
        return 2
    server, b = StaticServer(site), Browser()
    try:
        if args.mbit > 0:
            rate = args.mbit * 1e6 / 8
            b.cdp("Network.enable", {})
            b.cdp("Network.emulateNetworkConditions", {"offline": False, "latency": 60,
                                                       "downloadThroughput": rate, "uploadThroughput": rate / 4})
        b.open(server.url)
        title_ms = b.wait_for("window.tessraTitleShownAt", 300, "the title")
        bytes_before = b.js(BYTES_BEFORE, title_ms)
        time.sleep(1.5)  # past the title's entrance
        title_frame = median_frame(b)
        b.wait_for("window.tessraStagesReady()", 300, "the stage files", poll=0.02)
        # Pages that do not note the moment are timed when the poll sees it.
        stages_ms = b.js("return window.tessraStagesReadyAt || performance.now();")
        bytes_stages = b.js(BYTES_BEFORE, stages_ms)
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
    print("link: %s" % ("%g Mbit/s down, 60 ms latency" % args.mbit if args.mbit > 0 else "unthrottled"))
    print("navigation to first title frame: %.0f ms" % title_ms)
    print("bytes downloaded before it:      %d" % bytes_before)
    print("navigation to stage files in:    %.0f ms" % stages_ms)
    print("bytes downloaded until then:     %d" % bytes_stages)
    for name, (cost, interval) in (("title", title_frame), ("7-column board", board_frame)):
        print("median frame time, %s: %.2f ms in the game, %.2f ms between frames" % (name, cost, interval))
    return 0


if __name__ == "__main__":
    sys.exit(main())
