#!/usr/bin/env python3
"""The browser build played in headless Chromium as a phone, by touch.

play:     title; with the stage package held back on the server a touch on the title
          only shows the stage line; once it is in (both packages fetched gzip'd), START,
          Easy, stage 1 solved by touch drags (the path is found from the board the running
          screen holds), the result screen; after a reload the stage select shows stage 1
          cleared and stages 2-4 open (progress kept in IndexedDB); turned to landscape the
          canvas keeps its shape, centred, and stage 1's button opens the board; turned back
          it fills the screen. Screenshots of the title, the solved board and both turns are
          kept and their colours checked at the buttons and cells.
bad-page: a server without the configuration document and a browser in landscape without
          IndexedDB or gzip unpacking: the console says the store runs in memory, the
          splash shows its retry alert, the plain packages arrive, and turned to portrait
          the canvas keeps its landscape-start shape.

usage: play_test.py SITE_DIR OUT_DIR [play|bad-page]...   (exit 77 when SITE_DIR has no build)
"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import PHONE, Browser, StaticServer, decode_png  # noqa: E402

CONSOLE_HOOK = """
window.tessraConsole = [];
(function () {
  var log = console.log;
  console.log = function () { window.tessraConsole.push(Array.from(arguments).join(' ')); log.apply(console, arguments); };
  window.addEventListener('error', function (e) { window.tessraConsole.push('page error: ' + e.message); });
})();
"""


class Game:
    """The page's game seen through its scene dump, touched at design coordinates."""

    def __init__(self, browser):
        self.b = browser

    def scene(self):
        text = self.b.js("return window.Module && Module.calledRun ? "
                         "Module.ccall('tessra_scene_json', 'string', [], []) : null;")
        if not text:  # still loading
            return {"class": "", "name": "", "children": []}
        dump = json.loads(text)
        return {"class": "", "name": "", "children": [c for c in (dump["scene"], dump["overlay"]) if c]}

    @staticmethod
    def nodes(node, out=None):
        out = [] if out is None else out
        if node:
            out.append(node)
            for c in node.get("children", []):
                Game.nodes(c, out)
        return out

    def find_all(self, pred):
        return [n for n in self.nodes(self.scene()) if pred(n)]

    def wait_node(self, pred, what, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = self.find_all(pred)
            if found:
                return found[0]
            time.sleep(0.1)
        raise AssertionError("timed out waiting for " + what)

    def box(self):
        """The canvas's place on the page now: left, top, width, height in CSS pixels."""
        return self.b.js("var r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];")

    def to_css(self, world, box=None):
        # Fixed width: the design width fills the canvas, y grows upwards from its bottom.
        left, top, width, height = box or self.box()
        k = width / 640.0
        return left + world[0] * k, top + height - world[1] * k

    def tap(self, node):
        self.b.tap(*self.to_css(node["world"]))

    def drag(self, worlds):
        box = self.box()
        self.b.touch_path([self.to_css(w, box) for w in worlds])


def console(b):
    return b.js("return window.tessraConsole || [];")


def close_to(rgb, want, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, want))


def cover(cells, starts):
    """One path per start cell through orthogonal neighbours covering every cell (DFS)."""
    used = set(starts)
    paths = [[s] for s in starts]

    def around(c):
        return [(c[0] - 1, c[1]), (c[0] + 1, c[1]), (c[0], c[1] - 1), (c[0], c[1] + 1)]

    def extend(k):
        if len(used) == len(cells):
            return True
        if k >= len(paths):
            return False
        for n in around(paths[k][-1]):
            if n in cells and n not in used:
                paths[k].append(n)
                used.add(n)
                if extend(k):
                    return True
                used.discard(n)
                paths[k].pop()
        return extend(k + 1)

    return paths if extend(0) else None


def unfilled(game, px, cells, paths):
    """Why the screenshot does not show every path in its start panel's colour, or ""."""
    box = game.box()
    for path in paths:
        sx, sy = game.to_css(cells[path[0]], box)
        colour = px[int(sy)][int(sx)]
        if close_to(colour, (250, 250, 250), 12):
            return "start cell %s is not coloured" % (path[0],)
        for c in path[1:]:
            x, y = game.to_css(cells[c], box)
            if not close_to(px[int(y)][int(x)], colour, 40):
                return "cell %s is %s, not its path's colour %s" % (c, px[int(y)][int(x)], colour)
    return ""


def board(game):
    """Cells of the board on screen: {(col, row): world position} and the start cells."""
    blocks = game.find_all(lambda n: n["class"] == "Block" and n["visible"])
    assert blocks, "no board on screen"
    xs = sorted({round(b["world"][0]) for b in blocks})
    ys = sorted({round(b["world"][1]) for b in blocks})
    cells, starts = {}, []
    for b in blocks:
        c = (xs.index(round(b["world"][0])), ys.index(round(b["world"][1])))
        cells[c] = b["world"]
        tile = next((k.get("image", "") for k in b["children"] if k["class"] == "Sprite" and k["visible"]), "")
        if tile and tile != "tile_base.png":
            starts.append(c)
    return cells, sorted(starts)


def tap_until(game, target, then, what, tries=5):
    """Taps the node `target` finds until `then` finds one (a screen still easing in may
    not take the first tap)."""
    for _ in range(tries):
        game.tap(game.wait_node(target, what))
        try:
            return game.wait_node(then, "the screen after " + what, timeout=4)
        except AssertionError:
            pass
    raise AssertionError("tapping %s leads nowhere" % what)


def open_easy_select(game):
    easy = lambda n: n.get("image", "").startswith("button_easy")  # noqa: E731
    tap_until(game, lambda n: n["name"] == "startButton" and n["visible"], easy, "the START button")
    return tap_until(game, easy, lambda n: n["class"] == "StageSelectScene", "the Easy button")


def stage_buttons(game):
    out = {}
    for button in game.find_all(lambda n: n["class"] == "StageButton"):
        label = next((k for k in button["children"] if k.get("name") == "stageNumberLabel"), None)
        if not label:
            continue
        images = {k.get("image", "") for k in button["children"] if k["visible"]}
        out.setdefault(int(label["text"]), {"label": label, "images": images})
    return out


STAGE_LINE = "document.getElementById('stageline')"


def test_play(site, out):
    # The stage package stays on the server until the title has been touched.
    server, b = StaticServer(site, held=["tessra-stages.data.gz"]), Browser()
    try:
        b.before_each_page(CONSOLE_HOOK)
        game = Game(b)
        b.open(server.url)
        b.wait_for("window.tessraTitleShownAt", 90, "the title")
        start = game.wait_node(lambda n: n["name"] == "startButton" and n["visible"], "the START button")
        time.sleep(1.0)  # the title's entrance animation settles
        w, h, px = decode_png(b.screenshot(os.path.join(out, "title.png")))
        assert (w, h) == (PHONE["width"], PHONE["height"]), "screenshot is %dx%d" % (w, h)
        sx, sy = game.to_css(start["world"])
        assert px[int(sy)][int(sx)][0] > 200 and px[int(sy)][int(sx)][2] < 120, \
            "START is not orange on the title: %s" % (px[int(sy)][int(sx)],)
        assert close_to(px[h // 2][8], (242, 240, 236), 20), "title background is %s" % (px[h // 2][8],)

        # Without the stage files a touch stays with the page, which says how far they are.
        assert b.js("return %s.hidden;" % STAGE_LINE), "the stage line shows before any touch"
        game.tap(start)
        b.wait_for("!%s.hidden" % STAGE_LINE, 5, "the stage line")
        line = b.js("return %s.textContent;" % STAGE_LINE)
        assert "%" in line, "the stage line says %r" % line
        time.sleep(1.5)
        easy = game.find_all(lambda n: n.get("image", "").startswith("button_easy"))
        assert not easy, "a touch reached the game before the stage files were in"
        assert not b.js("return window.tessraStagesReady();"), "the held stage package counts as in"
        server.release()

        open_easy_select(game)
        assert b.js("return window.tessraStagesReady() && %s.hidden;" % STAGE_LINE), \
            "a touch went through before the stage files were in, or the stage line stayed"
        # Both packages travelled compressed.
        for name in ("tessra-core.data", "tessra-stages.data"):
            assert name + ".gz" in server.requests and name not in server.requests, \
                "%s was not fetched compressed: %s" % (name, server.requests)
        # The mixer opened its output in the page, and it plays once the player touched it.
        b.wait_for("Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running'", 10,
                   "the sound output")
        tap_until(game, lambda n: n.get("name") == "stageNumberLabel" and n.get("text") == "01",
                  lambda n: n["class"] == "Block", "stage 1's button")
        time.sleep(1.0)
        cells, starts = board(game)
        paths = cover(set(cells), starts)
        assert paths, "no cover of the board %s from %s" % (sorted(cells), starts)
        for path in paths:
            game.drag([cells[c] for c in path])
        # The last cells may still be fading in: look again until the board settles. The
        # game is held still while a picture is taken, so a slow screenshot cannot let the
        # result (one second after the clear) cover the board first; between looks it runs
        # on for a moment (its frames step at most 0.1 s of game time each).
        deadline = time.time() + 10
        while True:
            b.js("Module.pauseMainLoop()")
            try:
                w, h, px = decode_png(b.screenshot(os.path.join(out, "solved.png")))
            finally:
                b.js("Module.resumeMainLoop()")
            wrong = unfilled(game, px, cells, paths)
            if not wrong or time.time() > deadline:
                break
            time.sleep(0.15)
        assert not wrong, wrong
        game.wait_node(lambda n: n["class"] == "ResultLayer", "the result screen", timeout=30)
        b.wait_for("Module.storeSaves > 0", 20, "the store saved to IndexedDB")

        b.reload()
        b.wait_for("window.tessraTitleShownAt", 90, "the title after the reload")
        open_easy_select(game)
        buttons = stage_buttons(game)
        assert "mini_star_orange.png" in buttons[1]["images"], "stage 1 shows no star: %s" % buttons[1]["images"]
        for n in (2, 3, 4):
            assert "stageCoverImage_square.png" not in buttons[n]["images"], "stage %d is still locked" % n
        assert "stageCoverImage_square.png" in buttons[5]["images"], "stage 5 opened too"

        # Turned to landscape the canvas keeps its shape, centred, and a tap lands on the
        # button drawn there; turned back it fills the screen again.
        turned(b, game, 844, 390, out)
        tap_until(game, lambda n: n.get("name") == "stageNumberLabel" and n.get("text") == "01",
                  lambda n: n["class"] == "Block", "stage 1's button in landscape")
        turned(b, game, PHONE["width"], PHONE["height"], out)

        # The phone's back gesture is the game's back key: it walks back screen by screen
        # on the page, and from the title, where the game has no use for it, it leaves.
        url = b.js("return location.href;")
        for screen in ("StageSelectScene", "SelectDifficultScene", "TitleScene"):
            b.js("history.back();")
            settled_on(game, screen)
            assert b.js("return location.href;") == url, "the back gesture on the way to the %s left the page" % screen
        errors = [line for line in console(b) if line.startswith("page error")]
        assert not errors, errors
        b.js("history.back();")
        b.wait_for("location.href !== %s" % json.dumps(url), 10, "the back gesture on the title to leave the page")
    finally:
        b.close()
        server.close()


def settled_on(game, screen, timeout=15):
    """Waits until `screen` is the running screen with no cross-fade under way."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        running = game.scene()["children"][:1]
        if running and running[0]["class"] == "Scene" and any(c["class"] == screen for c in running[0]["children"]):
            return
        time.sleep(0.1)
    raise AssertionError("the %s did not come back after the back gesture" % screen)


def turned(b, game, width, height, out, shape=(PHONE["width"], PHONE["height"])):
    """Turns the phone to width x height and checks the canvas: the start shape, as large
    as fits, centred, its pixels not stretched."""
    b.turn(width, height)
    aspect = shape[0] / shape[1]
    want_w = min(width, height * aspect)
    want_h = want_w / aspect
    box = b.wait_for("(function () { var r = Module.canvas.getBoundingClientRect();"
                     " return Math.abs(r.width - %f) < 1.5 && Math.abs(r.height - %f) < 1.5 ? r : null; })()"
                     % (want_w, want_h), 5, "the canvas in %dx%d (it is %s)" % (width, height, game.box()))
    assert abs(box["left"] - (width - want_w) / 2) < 1.5 and abs(box["top"] - (height - want_h) / 2) < 1.5, \
        "the canvas is not centred in %dx%d: %s" % (width, height, box)
    pixels = b.js("return [Module.canvas.width, Module.canvas.height];")
    assert abs(pixels[0] / pixels[1] - aspect) < 0.01, \
        "the canvas's %dx%d pixels are stretched into its box" % tuple(pixels)
    time.sleep(0.5)
    w, h, px = decode_png(b.screenshot(os.path.join(out, "turned-%dx%d-started-%dx%d.png" % (width, height, shape[0], shape[1]))))
    assert (w, h) == (width, height), "screenshot is %dx%d" % (w, h)
    if want_w < width - 4:  # letterboxed: black beside the canvas, the game's picture in it
        assert close_to(px[h // 2][2], (0, 0, 0), 8), "beside the canvas is %s" % (px[h // 2][2],)
        inside = px[h // 2][int(box["left"]) + 3]
        assert not close_to(inside, (0, 0, 0), 8), "the canvas's edge is black: nothing drawn there"


def test_bad_page(site, out):
    # The phone is held in landscape when the page opens.
    landscape = dict(PHONE, width=PHONE["height"], height=PHONE["width"])
    server, b = StaticServer(site, hidden=["camouflage_android.json"]), Browser(landscape)
    try:
        b.before_each_page(CONSOLE_HOOK + "Object.defineProperty(window, 'indexedDB', {value: undefined});"
                           "Object.defineProperty(window, 'DecompressionStream', {value: undefined});")
        game = Game(b)
        b.open(server.url)
        game.wait_node(lambda n: n["name"].startswith("host.alert"), "the splash's retry alert", timeout=90)
        b.screenshot(os.path.join(out, "retry-alert.png"))
        lines = console(b)
        assert any("IndexedDB unavailable" in line for line in lines), lines
        assert any("camouflage_android.json" in line and "404" in line for line in lines), lines
        # A browser that cannot unpack gzip gets the plain packages.
        b.wait_for("window.tessraStagesReady()", 60, "the plain stage package")
        assert not [r for r in server.requests if r.endswith(".gz")], server.requests
        for name in ("tessra-core.data", "tessra-stages.data"):
            assert name in server.requests, "%s was not fetched: %s" % (name, server.requests)
        # Turned to portrait, the canvas keeps the shape it started with.
        shape = b.js("return [Module.canvas.width, Module.canvas.height];")
        assert shape[0] < shape[1] < 844, "the canvas started as %dx%d in 844x390" % tuple(shape)
        turned(b, game, PHONE["width"], PHONE["height"], out, shape)
    finally:
        b.close()
        server.close()


def test_no_stages(site, out):
    """A stage package that never comes: after the page's retries touches go through again,
    a board says it cannot be read, and back still leads out of it."""
    server = StaticServer(site, hidden=["tessra-stages.data.gz", "tessra-stages.data"])
    b = Browser()
    try:
        b.before_each_page(CONSOLE_HOOK)
        game = Game(b)
        b.open(server.url)
        b.wait_for("window.tessraTitleShownAt", 90, "the title")
        b.wait_for("(window.tessraConsole || []).some(function (l) { return l.indexOf('giving up on the stage files') >= 0; })",
                   60, "the page to give up on the stage files")
        open_easy_select(game)
        tap_until(game, lambda n: n.get("name") == "stageNumberLabel" and n.get("text") == "01",
                  lambda n: n.get("text") == "ステージを読み込めませんでした", "stage 1's button without its stage file")
        b.screenshot(os.path.join(out, "no-stage-file.png"))
        b.js("history.back();")
        settled_on(game, "StageSelectScene")
        assert not b.js("return window.tessraStagesReady();"), "stage files that never came count as in"
    finally:
        b.close()
        server.close()


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    site, out = sys.argv[1], sys.argv[2]
    if not os.path.exists(os.path.join(site, "tessra.wasm")):
        print("play_test: no browser build in %s (run scripts/web --no-serve)" % site)
        return 77
    os.makedirs(out, exist_ok=True)
    tests = {"play": test_play, "bad-page": test_bad_page, "no-stages": test_no_stages}
    failed = 0
    for name in sys.argv[3:] or list(tests):
        t0 = time.time()
        try:
            tests[name](site, out)
            print("PASS %s (%.1f s)" % (name, time.time() - t0))
        except Exception as e:  # a failed step fails this case and the run goes on
            failed += 1
            print("FAIL %s: %s" % (name, e))
    print("screenshots in " + out)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
