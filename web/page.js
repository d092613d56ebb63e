// The page around the game: the canvas at the page's size in device pixels, the query turned into the game's
// command line, the harness's output collected in window.steelbarrage, input and visibility handed to the
// game, and readable messages with a Reload button instead of a blank page or an endless spinner.
"use strict";

(function () {
  const page = (window.steelbarrage = {
    lines: [], errors: [], exitCode: null, screen: null, loaded: false, marks: {}, frameMs: [], framesRun: 0,
    contextLost: false,
  });
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const notice = document.getElementById("notice");
  const failure = document.getElementById("failure");
  const scripted = query.has("script");
  // From here on every failure is shown by the page itself.
  loading.classList.add("watched");
  const stage = { width: 1136, height: 640 };

  const fail = (message) => {
    loading.hidden = true;
    document.getElementById("failure-text").textContent = message;
    failure.hidden = false;
  };
  document.getElementById("reload").addEventListener("click", () => location.reload());
  // A value from the address, short enough to read in a message.
  const quoted = (text) => (text.length > 120 ? text.slice(0, 117) + "…" : text);
  // A query the game refuses ends as a bad command line does on the desktop: a message and exit code 2.
  const refuse = (message) => {
    page.errors.push("steelbarrage: " + message);
    page.exitCode = 2;
    fail("Steel Barrage cannot start: " + message);
  };
  window.steelbarrageFailed = (message) => fail("Steel Barrage stopped: " + message);
  // The harness's exit code; a 2 (a bad command line, a refused script line) is shown with its reason.
  window.steelbarrageExit = (code) => {
    page.exitCode = code;
    if (code === 2) fail("Steel Barrage stopped: " + (page.errors[page.errors.length - 1] || "exit code 2"));
  };
  window.addEventListener("error", (event) => {
    if (failure.hidden) fail("Steel Barrage stopped: " + (event.message || "a script of the page failed"));
  });
  window.addEventListener("unhandledrejection", (event) => {
    if (failure.hidden) fail("Steel Barrage stopped: " + String(event.reason && (event.reason.message || event.reason)));
  });

  // The canvas's box in CSS pixels and the height of the bar above the stage: where the game last said its
  // stage's top is, else (before its first frame) a stage fitted at most a CSS pixel a stage pixel.
  let stageTop = null;
  window.steelbarrageStageTop = (top) => {
    stageTop = top;
    placeNotice();
  };
  const letterbox = () => {
    const box = canvas.getBoundingClientRect();
    if (stageTop !== null && canvas.height > 0) return { box: box, bar: (stageTop * box.height) / canvas.height };
    const scale = Math.min(box.width / stage.width, box.height / stage.height, 1);
    return { box: box, bar: (box.height - stage.height * scale) / 2 };
  };
  // The notice sits in the bar above the stage when that bar has room for it; over the stage it fades after
  // 8 s, and a tap on it puts it away at once.
  let noticeTimer = null;
  const placeNotice = () => {
    if (notice.hidden) return;
    notice.style.height = "";
    const { box, bar } = letterbox();
    const fits = bar >= notice.scrollHeight;
    notice.classList.toggle("in-bar", fits);
    notice.style.top = box.top + "px";
    notice.style.left = box.left + "px";
    notice.style.width = box.width + "px";
    notice.style.height = fits ? bar + "px" : "";
    clearTimeout(noticeTimer);
    if (!fits) noticeTimer = setTimeout(() => notice.classList.add("fading"), 8000);
  };
  notice.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    if (!notice.classList.contains("in-bar")) notice.hidden = true;
  });
  notice.addEventListener("transitionend", () => {
    if (notice.classList.contains("fading")) notice.hidden = true;
  });
  window.steelbarrageNotice = (text) => {
    notice.textContent = text;
    notice.classList.remove("fading");
    notice.hidden = false;
    placeNotice();
  };

  // ?window=WxH fixes the canvas's size in CSS pixels (1 to 4096 a side); otherwise it fills the window.
  const largestSide = 4096;
  let fixedSize = null;
  if (query.has("window")) {
    const size = /^(\d{1,5})x(\d{1,5})$/.exec(query.get("window"));
    const inRange = (side) => side >= 1 && side <= largestSide;
    if (!size || !inRange(Number(size[1])) || !inRange(Number(size[2]))) {
      refuse(`?window needs WxH, each from 1 to ${largestSide} pixels, got '${quoted(query.get("window"))}'`);
      return;
    }
    fixedSize = [Number(size[1]), Number(size[2])];
  }

  // Scripts come only from this site: a script from elsewhere could rewrite the game as it liked.
  let scriptUrl = null;
  if (scripted) {
    try {
      scriptUrl = new URL(query.get("script"), location.href);
    } catch {}
    const ownSite = scriptUrl && location.origin !== "null" && scriptUrl.protocol === location.protocol &&
      scriptUrl.origin === location.origin;
    if (!ownSite) {
      refuse(`?script takes a file of this site (a relative path or this origin's address), not '${quoted(query.get("script"))}'`);
      return;
    }
  }

  const ratio = () => window.devicePixelRatio || 1;
  const fit = () => {
    const r = ratio();
    let cssWidth = window.innerWidth;
    let cssHeight = window.innerHeight;
    if (fixedSize) {
      [cssWidth, cssHeight] = fixedSize;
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
    placeNotice();
  };
  fit();

  // A phone may take the graphics back from a page in the background: the game stands still and silent
  // until they come back.
  const suspendSound = () => {
    const audio = window.Module && Module.steelbarrageAudio;
    if (audio && audio.context) audio.context.suspend();
  };
  canvas.addEventListener("webglcontextlost", (event) => {
    event.preventDefault();
    page.contextLost = true;
    if (window.Module && Module._sb_graphics_lost) Module._sb_graphics_lost();
    suspendSound();
    fail("The browser took back the game's graphics. The game goes on when they come back, or reload the page: your last save is kept.");
  });
  // Given back: the game's pictures are made again and it goes on where it stood.
  canvas.addEventListener("webglcontextrestored", () => {
    if (!window.Module || !Module._sb_graphics_restored || !Module._sb_graphics_restored()) return;
    page.contextLost = false;
    failure.hidden = true;
    const visible = document.visibilityState === "visible";
    Module._sb_page_visible(visible ? 1 : 0);
    const audio = Module.steelbarrageAudio;
    if (visible && audio && audio.context) audio.context.resume().catch(() => {});
  });

  // Asked of the game's own canvas with the game's own settings, the context made here is the one the game
  // takes: a phone makes a WebGL context once, not twice. It is made once the slow first one is out of the
  // way, off the main thread.
  const graphics = window.steelbarrageSite.graphicsReady.then(() => {
    if (canvas.getContext("webgl2", { alpha: false, depth: false, stencil: false, antialias: false, premultipliedAlpha: false }))
      return true;
    fail("This browser cannot show Steel Barrage: it has no WebGL 2. Try a current Chrome, Edge, Firefox or Safari.");
    return false;
  });

  const args = [];
  if (query.has("seed")) args.push("--seed", query.get("seed"));
  // Only a player's page keeps the saved game: a scripted run lasts the page and never sees the player's save.
  if (scripted || query.get("store") === "memory") args.push("--store", ":memory:");
  if (fixedSize) args.push("--window", Math.round(fixedSize[0] * ratio()) + "x" + Math.round(fixedSize[1] * ratio()));
  if (scripted) args.push("--script", scriptUrl.pathname);
  // ?art=1|2|auto: the art set, chosen by the game from the canvas unless forced.
  if (query.has("art")) args.push("--art", query.get("art"));

  // Only the game's own events: input and visibility once it runs on the real clock.
  window.steelbarrageAttach = () => {
    window.addEventListener("resize", () => {
      if (!fixedSize) fit();
      placeNotice();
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
    if (loaded && !page.loaded) {
      page.marks.loaded = performance.now();
      window.steelbarrageSite.gameLoaded();
    }
    page.screen = screen;
    page.loaded = loaded;
  };

  const cannotLoad = (what) => fail(`Steel Barrage could not be loaded (${what}). Check the connection and reload the page.`);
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
    // The game's code fetched and compiled here, so that a failure of either is shown rather than left to spin.
    instantiateWasm: (imports, receive) => {
      // The page's own early fetch, when it made one.
      window.steelbarrageSite.wasm()
        .then((response) => {
          if (!response.ok) throw new Error("steelbarrage.wasm: HTTP " + response.status);
          if ((response.headers.get("Content-Type") || "").startsWith("application/wasm"))
            return WebAssembly.instantiateStreaming(response, imports);
          return response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
        })
        .then((result) => receive(result.instance, result.module))
        .catch((error) => {
          if (page.exitCode === null) page.exitCode = 1;
          cannotLoad(error instanceof TypeError ? "steelbarrage.wasm did not arrive" : String(error.message || error));
        });
      return {};
    },
    onRuntimeInitialized: () => (loading.hidden = true),
    onAbort: (what) => {
      if (page.exitCode === null) page.exitCode = 1;
      fail("Steel Barrage stopped: " + what);
    },
  };

  const start = async () => {
    if (!(await graphics)) return;
    const code = document.createElement("script");
    code.src = window.steelbarrageSite.url("steelbarrage.js");
    code.onerror = () => {
      if (page.exitCode === null) page.exitCode = 1;
      cannotLoad("steelbarrage.js did not arrive");
    };
    document.body.appendChild(code);
  };

  if (!scripted) {
    if (query.get("store") !== "memory" && navigator.storage && navigator.storage.persist)
      navigator.storage.persist().catch(() => {});
    window.steelbarrageSite.beforeStart.then(start);
    return;
  }
  fetch(scriptUrl, { credentials: "same-origin" })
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
      fail("The script '" + quoted(query.get("script")) + "' cannot be read.");
    });
})();
