// The page around the game: the canvas at the page's size in device pixels, the query turned into the game's
// command line, the harness's output collected in window.steelbarrage, input and visibility handed to the
// game, and readable messages instead of a blank page.
"use strict";

(function () {
  const page = (window.steelbarrage = {
    lines: [], errors: [], exitCode: null, screen: null, loaded: false, marks: {}, frameMs: [], framesRun: 0,
  });
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const notice = document.getElementById("notice");
  const failure = document.getElementById("failure");
  const scripted = query.has("script");

  const fail = (message) => {
    loading.hidden = true;
    failure.textContent = message;
    failure.hidden = false;
  };
  window.steelbarrageFailed = (message) => fail("Steel Barrage stopped: " + message);
  window.steelbarrageNotice = (text) => {
    notice.textContent = text;
    notice.hidden = false;
  };

  // ?window=WxH fixes the canvas's size in CSS pixels; otherwise it fills the window.
  const fixedSize = /^(\d+)x(\d+)$/.exec(query.get("window") || "");
  const ratio = () => window.devicePixelRatio || 1;
  const fit = () => {
    const r = ratio();
    let cssWidth = window.innerWidth;
    let cssHeight = window.innerHeight;
    if (fixedSize) {
      cssWidth = Number(fixedSize[1]);
      cssHeight = Number(fixedSize[2]);
      canvas.style.width = cssWidth + "px";
      canvas.style.height = cssHeight + "px";
    }
    canvas.width = Math.max(1, Math.round(cssWidth * r));
    canvas.height = Math.max(1, Math.round(cssHeight * r));
  };
  // The harness's `window W H`: W x H device pixels.
  window.steelbarrageSetCanvasSize = (width, height) => {
    canvas.style.width = width / ratio() + "px";
    canvas.style.height = height / ratio() + "px";
    canvas.width = width;
    canvas.height = height;
  };
  fit();
  // A phone may take the graphics back from a page in the background; the game cannot redraw without them.
  canvas.addEventListener("webglcontextlost", (event) => {
    event.preventDefault();
    fail("The browser reset the game's graphics. Reload the page to go on: your last save is kept.");
  });

  const probe = document.createElement("canvas").getContext("webgl2");
  if (!probe) {
    fail("This browser cannot show Steel Barrage: it has no WebGL 2. Try a current Chrome, Edge, Firefox or Safari.");
    return;
  }

  const args = [];
  if (query.has("seed")) args.push("--seed", query.get("seed"));
  if (query.get("store") === "memory") args.push("--store", ":memory:");
  if (fixedSize) args.push("--window", Math.round(fixedSize[1] * ratio()) + "x" + Math.round(fixedSize[2] * ratio()));
  if (scripted) args.push("--script", query.get("script"));
  // ?art=1|2|auto: the art set, chosen by the game from the canvas unless forced.
  if (query.has("art")) args.push("--art", query.get("art"));

  // Only the game's own events: input and visibility once it runs on the real clock.
  window.steelbarrageAttach = () => {
    window.addEventListener("resize", () => {
      if (!fixedSize) fit();
      Module._sb_canvas_resized();
    });
    const toCanvas = (event) => {
      const box = canvas.getBoundingClientRect();
      return [((event.clientX - box.left) * canvas.width) / box.width, ((event.clientY - box.top) * canvas.height) / box.height];
    };
    // The mouse, or the first finger: a second finger is ignored until the first is lifted.
    let finger = null;
    const send = (kind, event, touch) => {
      const [x, y] = toCanvas(event);
      Module._sb_pointer(kind, x, y, touch ? 1 : 0);
    };
    canvas.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      if (event.pointerType === "mouse") {
        if (event.button === 0) send(0, event, false);
        return;
      }
      if (finger !== null) return;
      finger = event.pointerId;
      canvas.setPointerCapture(event.pointerId);
      send(0, event, true);
    });
    canvas.addEventListener("pointermove", (event) => {
      if (event.pointerType === "mouse") send(1, event, false);
      else if (event.pointerId === finger) send(1, event, true);
    });
    const lift = (event) => {
      if (event.pointerType === "mouse") {
        if (event.button === 0) send(2, event, false);
      } else if (event.pointerId === finger) {
        finger = null;
        send(2, event, true);
      }
    };
    canvas.addEventListener("pointerup", lift);
    canvas.addEventListener("pointercancel", lift);
    for (const type of ["contextmenu", "selectstart", "dblclick", "gesturestart"])
      canvas.addEventListener(type, (event) => event.preventDefault());
    canvas.addEventListener("touchstart", (event) => event.preventDefault(), { passive: false });
    // Hidden, switched away or closing: the game saves and stands still; back: it goes on.
    document.addEventListener("visibilitychange", () => Module._sb_page_visible(document.visibilityState === "visible" ? 1 : 0));
    window.addEventListener("pagehide", () => Module._sb_page_visible(0));
    window.addEventListener("pageshow", () => Module._sb_page_visible(document.visibilityState === "visible" ? 1 : 0));
  };

  // The last 600 frames' cost in milliseconds (update and draw submission), for measurements.
  window.steelbarrageFrame = (ms) => {
    ++page.framesRun;
    page.frameMs.push(ms);
    if (page.frameMs.length > 600) page.frameMs.shift();
  };
  // Called by the game after each frame on the real clock, for the tests and the measurements.
  window.steelbarrageScreen = (screen, loaded) => {
    if (screen !== page.screen && !(screen in page.marks)) page.marks[screen] = performance.now();
    if (loaded && !page.loaded) page.marks.loaded = performance.now();
    page.screen = screen;
    page.loaded = loaded;
  };

  window.Module = {
    canvas: canvas,
    arguments: args,
    // ?then=play: once the script has ended, the game goes on from there on the real clock.
    steelbarrageThenPlay: query.get("then") === "play",
    print: (line) => page.lines.push(line),
    printErr: (line) => {
      page.errors.push(line);
      console.error(line);
    },
    onRuntimeInitialized: () => (loading.hidden = true),
    onAbort: (what) => {
      if (page.exitCode === null) page.exitCode = 1;
      fail("Steel Barrage stopped: " + what);
    },
  };

  const start = () => {
    const code = document.createElement("script");
    code.src = "steelbarrage.js";
    code.onerror = () => fail("Steel Barrage could not be loaded. Check the connection and reload the page.");
    document.body.appendChild(code);
  };

  if (!scripted) {
    if (query.get("store") !== "memory" && navigator.storage && navigator.storage.persist)
      navigator.storage.persist().catch(() => {});
    start();
    return;
  }
  fetch(query.get("script"))
    .then((response) => {
      if (!response.ok) throw new Error("HTTP " + response.status);
      return response.text();
    })
    .then((text) => {
      Module.steelbarrageScript = text;
      start();
    })
    .catch(() => {
      page.errors.push("steelbarrage: cannot read the script '" + query.get("script") + "'");
      page.exitCode = 2;
      fail("The script '" + query.get("script") + "' cannot be read.");
    });
})();
