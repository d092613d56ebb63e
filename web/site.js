// The site around the game: which file of this build holds what (the names carry their content's hash), the
// graphics set up off the main thread, the packs fetched as soon as the page opens, while the game's code is
// still arriving, with their pictures decoded by the browser off the main thread, the service worker that keeps the build for offline starts and
// hands over to a newer one only before a game starts, and the orientation of an installed game.
"use strict";

(function () {
  const site = JSON.parse(document.getElementById("site").textContent);
  const url = (name) => site.files[name] || name;
  const query = new URLSearchParams(location.search);
  const scripted = query.has("script");
  const workers = "serviceWorker" in navigator ? navigator.serviceWorker : null;

  // Settles when a worker has made the page's first graphics context (see graphics-warmup.js), or could not,
  // or took too long: the page makes its own after it.
  const graphicsReady = new Promise((resolve) => {
    if (!window.Worker || !window.OffscreenCanvas) return resolve();
    let worker;
    try {
      worker = new Worker(url("graphics-warmup.js"));
    } catch {
      return resolve();
    }
    const done = () => {
      worker.terminate();
      resolve();
    };
    worker.onmessage = done;
    worker.onerror = done;
    setTimeout(done, 3000);
  });

  // One fetch per pack folder for the page's life: its index, then every file, `lanes` at a time (`widen`
  // opens more), counting the bytes as they arrive for the loading bar.
  const fetched = {};
  const pictureTypes = { png: "image/png", webp: "image/webp" };
  const allLanes = 4;
  const pack = (folder, lanes = allLanes) => {
    if (fetched[folder]) {
      fetched[folder].widen(lanes);
      return fetched[folder];
    }
    const state = { received: 0, total: 0, watchers: [], arrivals: [], arrived: [] };
    const tell = () => state.watchers.forEach((watcher) => watcher(state.received, state.total));
    state.watch = (watcher) => {
      state.watchers.push(watcher);
      if (state.total) watcher(state.received, state.total);
    };
    // Each file once it is in (and decoded, for a picture), those already in first.
    state.each = (listener) => {
      state.arrivals.push(listener);
      state.arrived.forEach(listener);
    };
    const fetchOne = async (entry) => {
      const response = await fetch(folder + "/" + entry.url);
      if (!response.ok) throw new Error(entry.file + ": HTTP " + response.status);
      const reader = response.body.getReader();
      const parts = [];
      let length = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        length += value.length;
        state.received += value.length;
        tell();
      }
      const bytes = new Uint8Array(length);
      let at = 0;
      for (const part of parts) {
        bytes.set(part, at);
        at += part.length;
      }
      const type = pictureTypes[entry.file.slice(entry.file.lastIndexOf(".") + 1)];
      if (!type || !window.createImageBitmap) return { file: entry.file, bytes };
      // Decoded off the main thread, exactly as stored: no premultiplied alpha, no colour management.
      const image = await createImageBitmap(new Blob([bytes], { type }), { premultiplyAlpha: "none", colorSpaceConversion: "none" });
      return { file: entry.file, image };
    };
    // The second lane takes the largest files first and keeps the link busy; the others take the smallest
    // first, which mostly wait for their answers, beside it rather than all together at the end (and a
    // first lane beside the code leaves it most of the link).
    let index = null, order = null, files = null, open = 0, done = 0, wanted = lanes;
    let first = 0, last = -1;
    let finish, fail;
    state.ready = new Promise((resolve, reject) => ([finish, fail] = [resolve, reject]));
    const lane = async (largestFirst) => {
      while (first <= last) {
        const i = largestFirst ? order[first++] : order[last--];
        files[i] = await fetchOne(index[i]);
        state.arrived.push(files[i]);
        state.arrivals.forEach((listener) => listener(files[i]));
        if (++done === index.length) finish(files);
      }
    };
    const openLanes = () => {
      for (; index && open < wanted; ++open) lane(open === 1).catch(fail);
    };
    state.widen = (count) => {
      wanted = Math.max(wanted, count);
      openLanes();
    };
    fetch(url(folder + "/index.json"))
      .then((response) => {
        if (!response.ok) throw new Error("index.json: HTTP " + response.status);
        return response.json();
      })
      .then((entries) => {
        index = entries;
        // The manifest first of all: the game can take no file before it.
        const rank = (entry) => (entry.file === "manifest.json" ? -1 : entry.bytes);
        order = index.map((entry, i) => i).sort((a, b) => rank(index[b]) - rank(index[a]));
        last = order.length - 1;
        files = new Array(index.length);
        state.total = index.reduce((sum, entry) => sum + entry.bytes, 0);
        tell();
        if (!index.length) finish(files);
        openLanes();
      })
      .catch(fail);
    // Heard by the game when it asks; an early failure is not an unhandled one.
    state.ready.catch(() => {});
    fetched[folder] = state;
    return state;
  };

  // The art set the game is about to choose from the canvas (see the game's art_set): the HD one where the
  // stage would be shown more than a quarter magnified, counting at most two device pixels a stage pixel.
  const artSet = (() => {
    const forced = query.get("art");
    if (forced === "1" || forced === "2") return Number(forced);
    const ratio = window.devicePixelRatio || 1;
    const fixed = /^(\d+)x(\d+)$/.exec(query.get("window") || "");
    const width = Math.round((fixed ? Number(fixed[1]) : innerWidth) * ratio);
    const height = Math.round((fixed ? Number(fixed[2]) : innerHeight) * ratio);
    return Math.min(width / 1136, height / 640, 2 * ratio) > 1.25 ? 2 : 1;
  })();
  const packs = artSet === 2 ? "assets/hd" : "assets";

  // A newer build that the worker has fetched in the background takes over now, before anything of the game
  // runs, unless another window of the game is open: then the old build goes on until the next start.
  const handOver = async () => {
    if (!workers || !workers.controller) return;
    const registration = await workers.getRegistration();
    if (!registration || !registration.waiting) return;
    const answer = new Promise((resolve) => {
      workers.addEventListener("controllerchange", () => resolve(true), { once: true });
      workers.addEventListener("message", (event) => event.data === "staying" && resolve(false));
      // A worker that never answers must not keep the game from starting.
      setTimeout(() => resolve(false), 3000);
    });
    registration.waiting.postMessage("take-over");
    if (await answer) {
      location.reload();
      await new Promise(() => {});
    }
  };
  // A player's start fetches the game's code and the loading screen's pack at once, and the game pack one file
  // at a time beside them, then four at a time once they are in: on a slow link the game pack's megabytes, side
  // by side with the code, would hold back the loading screen, and the code would compile only after the last
  // of them arrived; after them, the link would wait for the game pack's first answers. (A scripted run fetches
  // what it needs once its script is accepted.)
  let code = null;
  const wasm = () => code || fetch(url("steelbarrage.wasm"), { credentials: "same-origin" });
  const beforeStart = handOver().catch(() => {});
  if (!scripted)
    beforeStart.then(() => {
      const link = document.createElement("link");
      link.rel = "preload";
      link.as = "script";
      link.href = url("steelbarrage.js");
      document.head.appendChild(link);
      code = wasm();
      // The game reads its own copy as it compiles; this one only tells when the last byte is in.
      const codeIn = code.then((response) => response.clone().arrayBuffer());
      const loadingScreen = pack(packs + "/bootstrap").ready;
      pack(packs + "/game", 1);
      Promise.all([codeIn, loadingScreen])
        .catch(() => {})
        .then(() => pack(packs + "/game"));
    });

  // Once the game pack is in, everything the page needed is in the HTTP cache: the worker then keeps the
  // build, with the art set this screen shows, without fetching it a second time over the network.
  let registered = false;
  const gameLoaded = () => {
    if (registered || scripted || !workers) return;
    registered = true;
    workers.register("sw.js?art=" + artSet).catch((error) => console.warn("Steel Barrage: no offline play: " + error.message));
  };

  // Installed (full screen, or added to the home screen), the game stays sideways where the browser allows it.
  const standalone = () => ["fullscreen", "standalone"].some((mode) => matchMedia(`(display-mode: ${mode})`).matches);
  const lockOrientation = () => {
    if (!(standalone() || document.fullscreenElement) || !screen.orientation || !screen.orientation.lock) return;
    screen.orientation.lock("landscape").catch(() => {});
  };
  lockOrientation();
  document.addEventListener("fullscreenchange", lockOrientation);

  window.steelbarrageSite = { url, pack, wasm, graphicsReady, beforeStart, gameLoaded };
})();
