#!/usr/bin/env python3
"""The real program under Xvfb on a copy of the generated content, driven
with key presses as a player would, in several runs:

1. settings: logo, title menu, configuration (full screen and back to the
   window, music volume down, every action key reassigned), back to the
   title, "end" with the new decide button; then the bytes of "setting.env"
   and "data/player_data.dat", and the start sound in SDL's disk audio
   output. There is no window manager: full screen must still cover the
   display with the scaled picture, and the window mode give back the very
   same 800 x 600 picture.
2. story and stage: logo, title menu, start, the prologue on screen
   (background, character, Japanese text in the talk window), the skip
   button into stage 1 (Kaya on the map under the head-up display), the
   pause panel and its title choice back to the title menu, then the
   window's close button and Yes in the quit confirmation; exit status 0.
3. endings: a run each for SIGINT twice, the close button twice, the close
   button then SIGTERM (each second request while the quit confirmation
   shows) and a plain SIGHUP: exit status 0 within a second of the last
   request, no box left on the screen, both files saved.
3b. boxes and keys: with no window manager, no mouse and no focusing by
   the test, Escape answers the quit confirmation and the game takes its
   keys again at once; the window resized from outside shows the picture
   scaled and centred between black bars, and a window manager's own full
   screen lets it cover the display; Return answers the confirmation.
3c. SIGKILL while the quit confirmation shows: its process and its box go
   with the game.
4. a start without the logo picture: its box and then the fatal box are
   shown on the screen, and the program ends when the fatal box is
   answered, or at once on SIGTERM while it shows.
5. a start in full screen ("SCREEN" 2) on a wide display: the logo scaled
   at 4:3 between black bars; SIGTERM ends it with both files saved.
6. a stage list naming, many times over, a map with a short line: SIGTERM
   while the loader's first "エラー" box shows ends the run in order at
   once, with no further box, both files saved.
7. no sound device (SDL's disk audio aimed into a folder that does not
   exist): its one box, answered with Return, then the logo, the title menu
   and the prologue, silent and with no further box; SIGTERM ends it.

usage: smoke_test.py GAME CONTENT_DIR [SCREENSHOT_DIR]
Exit 77 (skipped) only when Xvfb is not installed."""
import ctypes, ctypes.util, os, re, shutil, signal, struct, subprocess, sys, tempfile, time

TITLE = "翠陵－常世の千灯－"
CONFIRM = "終了確認"
# Quadrant colours of the sample logo (tools/images/LogoPicture.h).
QUADRANTS = [0x1E3A8A, 0x0F766E, 0xB45309, 0x6D28D9]
# Top-left colours of the sample title and configuration pictures (tools/menus).
TITLE_COLOUR = 0x101838
CONFIG_COLOUR = 0x102818
# Stage 1 (tools/hud, tools/actors): the life bar of the gauge panel when
# full, and the kimono and hakama of Kaya's standing picture.
LIFE_BAR = 0xFFFF00
KAYA = (0xE07090, 0xA8203A)
HERE = os.path.dirname(os.path.abspath(__file__))


def find_window(display, title, timeout):
    end = time.time() + timeout
    while time.time() < end:
        out = subprocess.run(["xwininfo", "-root", "-tree"], env=display, capture_output=True,
                             text=True).stdout
        for line in out.splitlines():
            m = re.match(r'\s*(0x[0-9a-f]+) "([^"]*)"', line)
            if m and m.group(2) == title:
                return m.group(1)
        time.sleep(0.05)
    return None


class XImageHead(ctypes.Structure):
    """The leading fields of Xlib's XImage."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    def __init__(self, display_name):
        self.x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetPixel.restype = ctypes.c_ulong
        self.x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XDestroyImage.argtypes = [ctypes.c_void_p]
        # Xlib's default error handler ends the process; a window that is not
        # viewable yet must only mean "no picture yet".
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self.handler = handler_type(lambda display, event: 0)
        self.x.XSetErrorHandler(self.handler)
        self.d = self.x.XOpenDisplay(display_name.encode())
        self.root = self.x.XDefaultRootWindow(self.d)
        self.display_env = dict(os.environ, DISPLAY=display_name)

    def origin(self, window):
        out = subprocess.run(["xwininfo", "-id", window], env=self.display_env, capture_output=True,
                             text=True).stdout
        x = re.search(r"Absolute upper-left X:\s+(-?\d+)", out)
        y = re.search(r"Absolute upper-left Y:\s+(-?\d+)", out)
        return (int(x.group(1)), int(y.group(1))) if x and y else None

    def screenshot(self, window, path, width=800, height=600):
        """Saves the window's picture as a PNG; answers the pixels (0xRRGGBB rows)."""
        at = self.origin(window)
        if at is None:
            return None
        img = self.x.XGetImage(self.d, self.root, at[0], at[1], width, height, 0xFFFFFFFF, 2)
        if not img:
            return None
        pixels = [[self.x.XGetPixel(img, x, y) & 0xFFFFFF for x in range(width)] for y in range(height)]
        write_png(path, width, height,
                  [bytes(b for p in row for b in ((p >> 16) & 255, (p >> 8) & 255, p & 255))
                   for row in pixels])
        return pixels

    def raw(self, window, width=800, height=600):
        """The window's pixels as the X server holds them (bytes), for exact
        comparisons; None when the window cannot be read."""
        at = self.origin(window)
        if at is None:
            return None
        img = self.x.XGetImage(self.d, self.root, at[0], at[1], width, height, 0xFFFFFFFF, 2)
        if not img:
            return None
        head = ctypes.cast(img, ctypes.POINTER(XImageHead)).contents
        data = ctypes.string_at(head.data, head.bytes_per_line * height)
        self.x.XDestroyImage(img)
        return data

    def samples(self, window, points):
        """The window's pixels at the points, read from the screen itself."""
        at = self.origin(window)
        if at is None:
            return None
        result = []
        for px, py in points:
            img = self.x.XGetImage(self.d, self.root, at[0] + px, at[1] + py, 1, 1, 0xFFFFFFFF, 2)
            if not img:
                return None
            result.append(self.x.XGetPixel(img, 0, 0) & 0xFFFFFF)
        return result


def write_png(path, width, height, rows):
    """rows: a list of bytes objects, RGB, 3 bytes a pixel."""
    import struct, zlib
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def close(a, b, tolerance=8):
    return all(abs(((a >> s) & 0xFF) - ((b >> s) & 0xFF)) <= tolerance for s in (0, 8, 16))


class Failure(Exception):
    pass


def start_xvfb(size="1024x768"):
    # Xvfb picks a free display itself and writes its number to the pipe.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        xvfb.kill()
        raise Failure("Xvfb did not start")
    return xvfb, ":" + number


class Run:
    """One run of the game in its own copy of the content."""

    def __init__(self, game, content, display_name, audio, remove=(), wait_window=True,
                 prepare=None):
        self.dir = tempfile.mkdtemp(prefix="suiryo-smoke-")
        self.content = os.path.join(self.dir, "content")
        shutil.copytree(content, self.content)
        for stale in ("setting.env", os.path.join("data", "player_data.dat")) + tuple(remove):
            if os.path.exists(os.path.join(self.content, stale)):
                os.remove(os.path.join(self.content, stale))
        if prepare:
            prepare(self.content)
        self.env = dict(os.environ, DISPLAY=display_name)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.env["SDL_AUDIODRIVER"] = audio
        self.audio_file = os.path.join(self.dir, "audio.raw")
        self.env["SDL_DISKAUDIOFILE"] = self.audio_file
        self.stderr_path = os.path.join(self.dir, "stderr.txt")
        with open(self.stderr_path, "wb") as err:
            self.proc = subprocess.Popen([os.path.abspath(game)], cwd=self.content, env=self.env,
                                         stderr=err)
        self.screen = Screen(display_name)
        self.frame = 1 / 60
        self.window = find_window(self.env, TITLE, 20) if wait_window else None
        if wait_window and not self.window:
            raise Failure("the game window did not appear")

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        # What the game said (sanitizer reports included) for the test's log.
        sys.stderr.write(self.stderr())
        shutil.rmtree(self.dir, ignore_errors=True)

    def frames(self, n):
        """Sleeps for about n frames of this run's measured speed."""
        time.sleep(n * self.frame * 1.5 + 0.2)

    def wait_for_logo(self, timeout=60):
        """Waits for the logo's hold and measures how fast frames come."""
        started = time.time()
        points = [(200, 150), (600, 150), (200, 450), (600, 450)]
        got = None
        fading = None
        # Generous: a sanitizer build draws many times slower than a release one.
        while time.time() < started + timeout:
            got = self.screen.samples(self.window, points)
            if got and fading is None and any(g != 0 for g in got):
                fading = time.time()  # about frame 5 of the 51-frame fade-in
            if got and all(close(g, q) for g, q in zip(got, QUADRANTS)):
                # The hold begins with frame 52.
                self.frame = max(1 / 60, (time.time() - (fading or started)) / 47)
                return True
            time.sleep(0.02)
        if timeout < 60:
            return False
        raise Failure("the logo was not seen on screen; last samples: %s" % got)

    def wait_for_screen(self, colour, fade_frames, what, timeout=90, required=True):
        """Waits until a whole-screen picture has faded in (its top-left
        pixel is `colour`), and re-measures the frame time from the fade."""
        started = time.time()
        lit = None
        while time.time() < started + timeout:
            got = self.screen.samples(self.window, [(2, 2)])
            if got and got[0] != 0 and lit is None:
                lit = time.time()
            if got and close(got[0], colour, 2):
                if lit is not None:
                    self.frame = max(self.frame, (time.time() - lit) / fade_frames)
                time.sleep(3 * self.frame)
                return True
            time.sleep(0.02)
        if not required:
            return False
        raise Failure("the %s did not appear" % what)

    def title(self, timeout=90, required=True):
        return self.wait_for_screen(TITLE_COLOUR, 80, "title menu", timeout, required)

    def configuration(self):
        self.wait_for_screen(CONFIG_COLOUR, 22, "configuration screen")

    def key(self, name, hold_frames=3):
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=self.env, check=True)
        subprocess.run(["xdotool", "keydown", name], env=self.env, check=True)
        time.sleep(max(0.05, hold_frames * self.frame))
        subprocess.run(["xdotool", "keyup", name], env=self.env, check=True)
        time.sleep(max(0.1, 6 * self.frame))

    def stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def close_button(self):
        subprocess.run([sys.executable, os.path.join(HERE, "wm_close.py"), self.window],
                       env=self.env, check=True)

    def confirmation(self, timeout=10):
        """The quit confirmation's window; a plain failure with SDL's own
        reason when the game could not show it."""
        box = find_window(self.env, CONFIRM, timeout)
        if box:
            return box
        reason = re.search(r"\(no message box could be shown: (.*)\)", self.stderr())
        if reason:
            raise Failure("the quit confirmation could not be shown: SDL says \"%s\" (are the X "
                          "core fonts, Debian's xfonts-base, installed?)" % reason.group(1))
        raise Failure("the quit confirmation did not appear")

    def wait_exit(self, timeout=30):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end")


def records(path):
    """The texts of a record file: 4-byte little-endian counts of UTF-16LE units."""
    data = open(path, "rb").read()
    out, at = [], 0
    while at < len(data):
        (count,) = struct.unpack_from("<i", data, at)
        out.append(data[at + 4:at + 4 + 2 * count].decode("utf-16-le"))
        at += 4 + 2 * count
    return out


def write_records(path, texts):
    with open(path, "wb") as f:
        for text in texts:
            f.write(struct.pack("<i", len(text)) + text.encode("utf-16-le"))


def geometry(run):
    """The game window's place and size on the screen: (x, y, width, height)."""
    out = subprocess.run(["xwininfo", "-id", run.window], env=run.env, capture_output=True,
                         text=True).stdout
    fields = dict(re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", out))
    return tuple(int(fields.get(k, -1)) for k in
                 ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def wait_geometry(run, size, what, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        got = geometry(run)
        if got[2:] == size:
            return got
        time.sleep(0.05)
    raise Failure("%s: the window is %s, not %dx%d" % (what, geometry(run), size[0], size[1]))


def full_screen_and_back(run):
    """On the configuration screen's first entry: full screen covers the
    1024 x 768 display with the picture scaled by 1.28, and the window mode
    gives back the 800 x 600 window with the very picture it showed."""
    before = run.screen.raw(run.window)
    want = run.screen.samples(run.window, [(2, 2), (500, 400)])
    run.key("Right")         # window -> full screen
    run.key("z")
    at = wait_geometry(run, (1024, 768), "full screen")
    if at[:2] != (0, 0):
        raise Failure("full screen: the window is at %s, not at the display's origin" % (at[:2],))
    run.frames(4)
    # The same two points of the picture, at 1.28 times their places.
    got = run.screen.samples(run.window, [(3, 3), (640, 512)])
    if not got or not want or not all(close(g, w, 2) for g, w in zip(got, want)):
        raise Failure("full screen: the picture is not scaled to the display (%s, not %s)"
                      % (got, want))
    run.key("Left")          # full screen -> window
    run.key("z")
    wait_geometry(run, (800, 600), "back to the window")
    run.frames(4)
    after = run.screen.raw(run.window)
    if not before or after != before:
        raise Failure("back to the window: the picture is not the one shown before")


def settings_run(game, content, display_name):
    run = Run(game, content, display_name, "disk")
    try:
        run.wait_for_logo()
        run.title()
        run.key("Down")          # START -> CONFIG
        run.key("z")             # decide: the configuration screen
        run.configuration()
        full_screen_and_back(run)
        run.key("Down")          # screen mode -> music volume
        run.key("Left")          # music 100 -> 95
        run.key("Down")          # -> effect volume
        run.key("Down")          # -> keys
        run.key("z")             # start the assignment
        run.frames(30)
        for name in ("x", "c", "v", "a", "s", "Return"):
            run.key(name)        # attack, jump, skill, soak, liberate, pause
        run.frames(90)           # the assignment's hold and fade back
        run.key("Down")          # -> return
        run.key("z")             # still decides with the old button
        run.title()
        run.key("Up")            # START wraps to END
        run.key("x")             # the new decide button: the program ends
        status = run.wait_exit()
        if status != 0:
            raise Failure("the settings run ended with status %d" % status)
        expected = ["[COMBO] = 0", "[KEYattack] = 32", "[KEYhelp] = 512", "[KEYjump] = 64",
                    "[KEYliberate] = 512", "[KEYpause] = 2048", "[KEYskill] = 128",
                    "[KEYsoak] = 256", "[LEVEL] = 11", "[SCREEN] = 1", "[VOLUMEbgm] = 95",
                    "[VOLUMEse] = 100", "[VOLUMEvoice] = 100"]
        got = records(os.path.join(run.content, "setting.env"))
        if got != expected:
            raise Failure("setting.env holds %s" % got)
        skills = ["D", "F", "JD", "JF", "JN", "JU", "N", "U"]
        got = records(os.path.join(run.content, "data", "player_data.dat"))
        if got != ["[KayaSkill%s] = false" % k for k in skills]:
            raise Failure("player_data.dat holds %s" % got)
        audio = open(run.audio_file, "rb").read() if os.path.exists(run.audio_file) else b""
        if not any(audio):
            raise Failure("the start sound did not reach the audio output")
        print("settings run passed")
    finally:
        run.close()


def prologue_problem(pixels):
    """What is missing from a screenshot of the prologue's first sentence."""
    def lit(p):
        return max((p >> 16) & 255, (p >> 8) & 255, p & 255) > 40
    background = sum(lit(pixels[y][x]) for y in range(0, 300, 10) for x in range(0, 800, 10))
    if background < 1200:
        return "the prologue's background is not on screen (%d lit samples)" % background
    # The talk window: light glyph pixels among the window's darker ones.
    text = [pixels[y][x] for y in range(440, 540) for x in range(200, 730)]
    light = sum(1 for p in text if min((p >> 16) & 255, (p >> 8) & 255, p & 255) > 200)
    if light < 300:
        return "no text in the talk window (%d light pixels)" % light
    colours = {p & 0xF0F0F0 for row in pixels[100:380:4] for p in row[40:360:4]}
    if len(colours) < 3:
        return "no character picture on screen"
    return None


def stage_problem(pixels):
    """What is missing from a screenshot of stage 1 just after its fade-in."""
    bar = sum(1 for x in range(165, 290, 5) if close(pixels[65][x], LIFE_BAR, 24))
    if bar < 20:
        return "the full life bar is not on screen (%d samples)" % bar
    kaya = sum(1 for y in range(420, 600, 2) for x in range(0, 160, 2)
               if any(close(pixels[y][x], colour, 24) for colour in KAYA))
    if kaya < 100:
        return "Kaya is not on the map (%d samples)" % kaya
    return None


def story_run(game, content, display_name, shots):
    run = Run(game, content, display_name, "dummy")
    try:
        run.wait_for_logo()
        run.title()
        run.key("z")             # START
        # The prologue reveals its first sentence one character a frame: look
        # until the background, a character and the text are all on screen.
        deadline = time.time() + 90
        problem = "no screenshot of the prologue"
        while time.time() < deadline:
            time.sleep(0.5)
            pixels = run.screen.screenshot(run.window, os.path.join(shots, "prologue.png"))
            problem = prologue_problem(pixels) if pixels else "no screenshot of the prologue"
            if problem is None:
                break
        if problem:
            raise Failure(problem)
        # The skip button (C by default) drops the rest of the prologue, and
        # stage 1 fades in: Kaya at the checkpoint under the gauge panel.
        run.key("c", hold_frames=30)
        deadline = time.time() + 120
        problem = "no screenshot of stage 1"
        while time.time() < deadline:
            time.sleep(0.5)
            pixels = run.screen.screenshot(run.window, os.path.join(shots, "stage1.png"))
            problem = stage_problem(pixels) if pixels else "no screenshot of stage 1"
            if problem is None:
                break
        if problem:
            raise Failure(problem)
        # The pause key (V by default) slides the panel in; left and decide
        # choose the title menu.
        run.key("v")
        run.frames(30)
        run.screen.screenshot(run.window, os.path.join(shots, "pause.png"))
        run.key("Left")
        run.key("z")
        if not run.title(timeout=60, required=False):
            raise Failure("the pause panel's title choice did not come back to the title menu")
        run.screen.screenshot(run.window, os.path.join(shots, "title-again.png"))
        run.close_button()
        box = run.confirmation()
        subprocess.run(["xdotool", "windowfocus", "--sync", box], env=run.env, check=True)
        subprocess.run(["xdotool", "key", "Return"], env=run.env, check=True)
        status = run.wait_exit()
        if status != 0:
            raise Failure("the story run ended with status %d" % status)
        print("story run passed")
    finally:
        run.close()


def box_on_screen(run, caption, timeout=20):
    """Waits for a box by its caption; fails unless it lies on the screen."""
    box = find_window(run.env, caption, timeout)
    if not box:
        raise Failure("the box \"%s\" did not appear; stderr: %s" % (caption, run.stderr()))
    end = time.time() + 5
    while time.time() < end:
        out = subprocess.run(["xwininfo", "-id", box], env=run.env, capture_output=True,
                             text=True).stdout
        fields = {k: int(v) for k, v in re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", out)}
        if "Map State: IsViewable" in out and len(fields) == 4:
            x, y = fields["Absolute upper-left X"], fields["Absolute upper-left Y"]
            if x < 0 or y < 0 or x + fields["Width"] > 1024 or y + fields["Height"] > 768:
                raise Failure("the box \"%s\" is off the screen at (%d, %d)" % (caption, x, y))
            return box
        time.sleep(0.05)
    raise Failure("the box \"%s\" was never shown" % caption)


def answer(run, box):
    subprocess.run(["xdotool", "windowfocus", "--sync", box], env=run.env, check=True)
    subprocess.run(["xdotool", "key", "Return"], env=run.env, check=True)


def startup_box_run(game, content, display_name):
    """A box shown before the window is (the logo picture is missing) is
    centred on the screen; the failed start then ends through the fatal box,
    answered by hand, or taken down by SIGTERM at once."""
    for ending in ("answered", "SIGTERM"):
        run = Run(game, content, display_name, "dummy",
                  remove=[os.path.join("image", "logo.lsf")], wait_window=False)
        try:
            answer(run, box_on_screen(run, "LogoScene::create()"))
            fatal = box_on_screen(run, "致命的なエラーが発生しました。")
            asked = time.time()
            if ending == "answered":
                answer(run, fatal)
            else:
                run.proc.send_signal(signal.SIGTERM)
            status = run.wait_exit(10)
            took = time.time() - asked
            if status != 0:
                raise Failure("the failed start (%s) ended with status %d" % (ending, status))
            if ending == "SIGTERM":
                if took > 2.0:
                    raise Failure("SIGTERM in the fatal box: the game took %.2f s to end" % took)
                if find_window(run.env, "致命的なエラーが発生しました。", 0.5):
                    raise Failure("SIGTERM in the fatal box: the box outlived the game")
            print("start-up box run (%s) passed" % ending)
        finally:
            run.close()


def ending_runs(game, content, display_name):
    """Each way of ending from outside ends in order, at once, leaving no box."""
    def interrupt(run):
        run.proc.send_signal(signal.SIGINT)
    def terminate(run):
        run.proc.send_signal(signal.SIGTERM)
    def hang_up(run):
        run.proc.send_signal(signal.SIGHUP)
    cases = [("SIGINT twice", interrupt, interrupt), ("close twice", Run.close_button, Run.close_button),
             ("close then SIGTERM", Run.close_button, terminate), ("SIGHUP", None, hang_up)]
    for name, first, second in cases:
        run = Run(game, content, display_name, "dummy")
        try:
            run.wait_for_logo()
            if first:
                first(run)
                run.confirmation()
            asked = time.time()
            second(run)
            status = run.wait_exit(10)
            took = time.time() - asked
            if status != 0:
                raise Failure("%s: the game ended with status %d" % (name, status))
            if took > 1.0:
                raise Failure("%s: the game took %.2f s to end" % (name, took))
            if find_window(run.env, CONFIRM, 0.5):
                raise Failure("%s: the quit confirmation outlived the game" % name)
            settings = records(os.path.join(run.content, "setting.env"))
            progress = records(os.path.join(run.content, "data", "player_data.dat"))
            if len(settings) != 13 or len(progress) != 8:
                raise Failure("%s: the files were not saved (%s, %s)" % (name, settings, progress))
            print("%s: ended in %.2f s" % (name, took))
        finally:
            run.close()


def press(run, name):
    """A key press as the player makes it: to whichever window has the
    keyboard focus, which the test does not choose."""
    subprocess.run(["xdotool", "keydown", name], env=run.env, check=True)
    time.sleep(max(0.05, 3 * run.frame))
    subprocess.run(["xdotool", "keyup", name], env=run.env, check=True)
    time.sleep(max(0.1, 6 * run.frame))


def wait_focused(run, box, what, timeout=3):
    """Waits until the box holds the keyboard focus, which the game gives it
    (a player sees the box before answering it); fails if it never does."""
    end = time.time() + timeout
    while time.time() < end:
        out = subprocess.run(["xdotool", "getwindowfocus"], env=run.env, capture_output=True,
                             text=True).stdout.strip()
        if out.isdigit() and int(out) == int(box, 16):
            return
        time.sleep(0.02)
    raise Failure("%s: the box never took the keyboard focus" % what)


def on_screen(run, title):
    """Whether a window titled `title` is there now (one look)."""
    return find_window(run.env, title, 0.01) is not None


def wait_gone(run, title, what, timeout=5):
    end = time.time() + timeout
    while time.time() < end:
        if not on_screen(run, title):
            return
        time.sleep(0.05)
    raise Failure("%s: the box \"%s\" is still on the screen" % (what, title))


def size_hints(run):
    """The game window's fixed size for a window manager, or None when it
    may be given any size."""
    out = subprocess.run(["xprop", "-id", run.window, "WM_NORMAL_HINTS"], env=run.env,
                         capture_output=True, text=True).stdout
    low = re.search(r"program specified minimum size: (\d+) by (\d+)", out)
    high = re.search(r"program specified maximum size: (\d+) by (\d+)", out)
    if not low and not high:
        return None
    if low and high and low.groups() == high.groups():
        return tuple(int(v) for v in low.groups())
    return out.strip()


def wait_size_hints(run, want, what, timeout=5):
    end = time.time() + timeout
    while time.time() < end:
        if size_hints(run) == want:
            return
        time.sleep(0.05)
    raise Failure("%s: the window's size hints are %s, not %s" % (what, size_hints(run), want))


def set_managed_full_screen(run, on):
    """What a window manager writes when it puts a window into full screen
    of its own accord (or takes it out): the window's _NET_WM_STATE."""
    x, d = run.screen.x, run.screen.d
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                  ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x.XFlush.argtypes = [ctypes.c_void_p]
    state = x.XInternAtom(d, b"_NET_WM_STATE", 0)
    atoms = (ctypes.c_ulong * 1)(x.XInternAtom(d, b"_NET_WM_STATE_FULLSCREEN", 0))
    x.XChangeProperty(d, int(run.window, 16), state, 4, 32, 0, atoms, 1 if on else 0)  # XA_ATOM, replace
    x.XFlush(d)


def source_of(i, n, s):
    """The picture's pixel that target pixel i of n shows (nearest, at its centre)."""
    return (2 * i + 1) * s // (2 * n)


def scaled_from_outside(run, shots):
    """The window given other sizes from outside (no window manager here):
    900 x 500 shows the picture at its height, centred between black bars;
    a window manager's own full screen lets the window take the display,
    which shows the picture at 1.28; back at 800 x 600 the very picture of
    before is shown."""
    before = run.screen.raw(run.window)
    place = geometry(run)[:2]
    # The points of the picture each size shows, read at 800 x 600 first.
    narrow = ((117, 0, 666, 500), [(119, 2), (533, 333), (700, 480)])
    display = ((0, 0, 1024, 768), [(3, 3), (640, 512), (1000, 700)])
    wants = {}
    for name, (fit, targets) in (("narrow", narrow), ("display", display)):
        sources = [(source_of(tx - fit[0], fit[2], 800), source_of(ty - fit[1], fit[3], 600))
                   for tx, ty in targets]
        wants[name] = run.screen.samples(run.window, sources)
    subprocess.run(["xdotool", "windowsize", run.window, "900", "500"], env=run.env, check=True)
    wait_geometry(run, (900, 500), "a window made 900 x 500")
    run.frames(4)
    got = run.screen.samples(run.window, narrow[1] + [(50, 250), (850, 250)])
    run.screen.screenshot(run.window, os.path.join(shots, "resized.png"), 900, 500)
    if not got or got[:3] != wants["narrow"] or got[3:] != [0, 0]:
        raise Failure("a window made 900 x 500: not the picture between black bars (%s, not %s)"
                      % (got, wants["narrow"]))
    set_managed_full_screen(run, True)
    wait_size_hints(run, None, "a window manager's own full screen")
    subprocess.run(["xdotool", "windowmove", run.window, "0", "0"], env=run.env, check=True)
    subprocess.run(["xdotool", "windowsize", run.window, "1024", "768"], env=run.env, check=True)
    wait_geometry(run, (1024, 768), "a window manager's own full screen")
    run.frames(4)
    got = run.screen.samples(run.window, display[1])
    if not got or got != wants["display"]:
        raise Failure("a window manager's own full screen: the picture is not scaled (%s, not %s)"
                      % (got, wants["display"]))
    set_managed_full_screen(run, False)
    wait_size_hints(run, (800, 600), "out of a window manager's own full screen")
    subprocess.run(["xdotool", "windowsize", run.window, "800", "600"], env=run.env, check=True)
    subprocess.run(["xdotool", "windowmove", run.window, str(place[0]), str(place[1])],
                   env=run.env, check=True)
    wait_geometry(run, (800, 600), "back to 800 x 600")
    run.frames(4)
    if run.screen.raw(run.window) != before:
        raise Failure("back to 800 x 600: the picture is not the one shown before")


def box_keys_run(game, content, display_name, shots):
    """No window manager and no mouse: the quit confirmation takes the keys
    by itself. Escape answers no and the game takes its keys again at once;
    then the window is resized from outside; Return answers yes."""
    run = Run(game, content, display_name, "dummy")
    try:
        run.wait_for_logo()
        run.title()
        run.close_button()
        wait_focused(run, box_on_screen(run, CONFIRM), "the first quit confirmation")
        press(run, "Escape")
        wait_gone(run, CONFIRM, "Escape in the quit confirmation")
        press(run, "Down")       # START -> CONFIG
        press(run, "z")          # decide: the configuration screen
        if not run.wait_for_screen(CONFIG_COLOUR, 22, "configuration screen", 20, required=False):
            raise Failure("after Escape in the quit confirmation the game took no keys")
        scaled_from_outside(run, shots)
        run.close_button()
        wait_focused(run, box_on_screen(run, CONFIRM), "the second quit confirmation")
        press(run, "Return")
        status = run.wait_exit(10)
        if status != 0:
            raise Failure("Return in the quit confirmation: exit status %d" % status)
        settings = records(os.path.join(run.content, "setting.env"))
        progress = records(os.path.join(run.content, "data", "player_data.dat"))
        if len(settings) != 13 or len(progress) != 8:
            raise Failure("Return in the quit confirmation: the files were not saved (%s, %s)"
                          % (settings, progress))
        print("box keys and resize run passed")
    finally:
        run.close()


def children_of(pid):
    """The processes whose parent is pid that have not ended (a zombie has)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            stat = open("/proc/%s/stat" % entry).read()
        except OSError:
            continue
        fields = stat[stat.rfind(")") + 2:].split()
        if int(fields[1]) == pid and fields[0] != "Z":
            found.append(int(entry))
    return found


def alive(pid):
    try:
        stat = open("/proc/%d/stat" % pid).read()
    except OSError:
        return False
    return stat[stat.rfind(")") + 2:].split()[0] != "Z"


def killed_in_box_run(game, content, display_name):
    """SIGKILL while the quit confirmation shows: its process goes with the
    game, and its box with it."""
    run = Run(game, content, display_name, "dummy")
    boxes = []
    try:
        run.wait_for_logo()
        run.close_button()
        box_on_screen(run, CONFIRM)
        boxes = children_of(run.proc.pid)
        if not boxes:
            raise Failure("SIGKILL in the quit confirmation: no process shows the box")
        run.proc.send_signal(signal.SIGKILL)
        run.proc.wait()
        end = time.time() + 1.0
        while time.time() < end and (any(alive(p) for p in boxes)
                                     or on_screen(run, CONFIRM)):
            time.sleep(0.05)
        if any(alive(p) for p in boxes):
            raise Failure("SIGKILL in the quit confirmation: its process outlived the game")
        if on_screen(run, CONFIRM):
            raise Failure("SIGKILL in the quit confirmation: the box outlived the game")
        print("SIGKILL in the quit confirmation: no box left")
    finally:
        run.close()
        # A box left behind would hold the test's output open for ever.
        for pid in boxes:
            if alive(pid):
                os.kill(pid, signal.SIGKILL)


def full_screen_start_run(game, content):
    """"SCREEN" 2 in setting.env on a display wider than 4:3 and no window
    manager: the window covers the display, the picture is scaled to its
    height and centred between black bars."""
    xvfb, display_name = start_xvfb("1280x768")
    def full_screen(root):
        write_records(os.path.join(root, "setting.env"), ["[SCREEN] = 2"])
    run = Run(game, content, display_name, "dummy", prepare=full_screen)
    try:
        at = wait_geometry(run, (1280, 768), "a start in full screen")
        if at[:2] != (0, 0):
            raise Failure("a start in full screen: the window is at %s" % (at[:2],))
        # The logo's quadrant points, scaled by 768 / 600 and moved 128 right.
        points = [(128 + x * 128 // 100, y * 128 // 100) for x, y in
                  [(200, 150), (600, 150), (200, 450), (600, 450)]]
        end = time.time() + 60
        got = None
        while time.time() < end:
            got = run.screen.samples(run.window, points + [(60, 384), (1220, 384)])
            if got and all(close(g, q) for g, q in zip(got, QUADRANTS)):
                break
            time.sleep(0.02)
        else:
            raise Failure("a start in full screen: no scaled logo (%s)" % got)
        if got[4:] != [0, 0]:
            raise Failure("a start in full screen: the bars are not black (%s)" % got[4:])
        run.proc.send_signal(signal.SIGTERM)
        status = run.wait_exit(10)
        if status != 0:
            raise Failure("a start in full screen ended with status %d" % status)
        if "[SCREEN] = 2" not in records(os.path.join(run.content, "setting.env")):
            raise Failure("a start in full screen did not keep its screen mode")
        print("full-screen start run passed")
    finally:
        run.close()
        xvfb.terminate()
        xvfb.wait()


def loader_box_run(game, content, display_name):
    """SIGTERM while stage 1's loader shows its first "エラー" box (a map line
    too short, in a long stage list): the box goes, no further box shows,
    the load is left, both files are saved and the program ends at once."""
    def broken_stage(root):
        stage_list = os.path.join(root, "data", "tokoyo_stage1.dat")
        first = records(stage_list)[0]
        source = os.path.join(root, *first.replace("\\", "/").split("/"))
        if source.endswith(".dat"):
            lines = records(source)
        else:
            lines = open(source, "rb").read().decode("cp932").splitlines()
        chips = next(line for line in lines if line.startswith("layer:")).split(",")[2]
        lines += ["layer:front-back,1," + chips, "1,2"]
        with open(os.path.join(root, "data", "broken.txt"), "wb") as f:
            f.write("".join(line + "\r\n" for line in lines).encode("cp932"))
        write_records(stage_list, ["data/broken.txt"] * 200)
    run = Run(game, content, display_name, "dummy", prepare=broken_stage)
    try:
        run.wait_for_logo()
        run.title()
        run.key("z")             # START: the prologue
        run.key("c", hold_frames=30)  # skip it: stage 1 loads
        box = box_on_screen(run, "エラー", 60)
        asked = time.time()
        run.proc.send_signal(signal.SIGTERM)
        status = run.wait_exit(10)
        took = time.time() - asked
        if status != 0:
            raise Failure("SIGTERM in the loader's box: the game ended with status %d" % status)
        if took > 2.0:
            raise Failure("SIGTERM in the loader's box: the game took %.2f s to end" % took)
        if find_window(run.env, "エラー", 0.5):
            raise Failure("SIGTERM in the loader's box: a box outlived the game")
        settings = records(os.path.join(run.content, "setting.env"))
        progress = records(os.path.join(run.content, "data", "player_data.dat"))
        if len(settings) != 13 or len(progress) != 8:
            raise Failure("SIGTERM in the loader's box: the files were not saved (%s, %s)"
                          % (settings, progress))
        print("SIGTERM in the loader's box: ended in %.2f s" % took)
    finally:
        run.close()


def no_sound_device_run(game, content, display_name):
    """The audio device cannot open: its one box shows and is answered, and
    the game goes on silent to the title menu and into the prologue with no
    further box; SIGTERM then ends it in order."""
    def unwritable_audio_file(root):
        # SDL_DISKAUDIOFILE names the run's audio file: made a link into a
        # folder that does not exist, it cannot be created.
        run_dir = os.path.dirname(root)
        os.symlink(os.path.join(run_dir, "missing", "audio.raw"),
                   os.path.join(run_dir, "audio.raw"))
    def boxes(run):
        out = subprocess.run(["xwininfo", "-root", "-tree"], env=run.env, capture_output=True,
                             text=True).stdout
        names = set(re.findall(r'^\s*0x[0-9a-f]+ "([^"]*)"', out, re.M))
        return sorted(names - {TITLE})
    run = Run(game, content, display_name, "disk", prepare=unwritable_audio_file,
              wait_window=False)
    try:
        answer(run, box_on_screen(run, "LDirectAudio::create()"))
        run.window = find_window(run.env, TITLE, 20)
        if not run.window:
            raise Failure("no sound device: the game window did not appear")
        run.wait_for_logo()
        run.title()
        shown = boxes(run)
        run.key("z")             # START: the prologue
        run.frames(60)
        shown += boxes(run)
        if shown:
            raise Failure("no sound device: further boxes %s" % shown)
        run.proc.send_signal(signal.SIGTERM)
        status = run.wait_exit(10)
        if status != 0:
            raise Failure("no sound device: the game ended with status %d" % status)
        print("no sound device run passed")
    finally:
        run.close()


def main():
    game, content = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="suiryo-shots-")
    os.makedirs(shots, exist_ok=True)
    if shutil.which("Xvfb") is None:
        print("Xvfb is not installed: skipped")
        return 77
    try:
        xvfb, display_name = start_xvfb()
    except Failure as e:
        print(e)
        return 1
    try:
        for _ in range(100):
            if subprocess.run(["xwininfo", "-root"], env=dict(os.environ, DISPLAY=display_name),
                              capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        settings_run(game, content, display_name)
        story_run(game, content, display_name, shots)
        ending_runs(game, content, display_name)
        box_keys_run(game, content, display_name, shots)
        killed_in_box_run(game, content, display_name)
        startup_box_run(game, content, display_name)
        loader_box_run(game, content, display_name)
        full_screen_start_run(game, content)
        no_sound_device_run(game, content, display_name)
        print("smoke test passed; screenshots in", shots)
        return 0
    except Failure as e:
        print("smoke test failed:", e)
        return 1
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
