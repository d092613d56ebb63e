// Makes a WebGL 2 context once, off the page's main thread, and says when it is done. A browser's first
// context is the slow one (its graphics process sets up its drawing then, a third of a second in a software
// renderer); the page's own context, made after this one, takes milliseconds instead of holding the page.
"use strict";

let made = false;
try {
  made = !!new OffscreenCanvas(1, 1).getContext("webgl2", { alpha: false, depth: false, stencil: false, antialias: false });
} catch {}
postMessage(made);
