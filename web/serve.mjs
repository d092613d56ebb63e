// A static file server for the site folder.
// Usage: node serve.mjs SITE_DIR [--port N] [--host ADDR] [--mount PREFIX=DIR] [--log]
// --port defaults to 8000 (0 picks a free one), --host to 127.0.0.1 (0.0.0.0 answers the whole network);
// --mount serves DIR under /PREFIX/ as well (the browser tests' scripts, kept out of the site folder);
// --log prints a line per response after the address ("GET /path 200 1234", the bytes of the body sent).
// Prints the address once it listens; a port in use is one line on standard error and exit 1.
// Caching as a host of the game should do it: files whose names carry their content's hash never change and
// are kept for a year; the page, the service worker and anything else are checked every time (ETag, 304).
// The build's precompressed copies (.br, .gz) go to browsers that take them.
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFileSync } from "node:fs";
import { readFile, stat } from "node:fs/promises";
import { networkInterfaces } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";

function usageError(message) {
  console.error(`serve.mjs: ${message}`);
  console.error("usage: node serve.mjs SITE_DIR [--port N] [--host ADDR] [--mount PREFIX=DIR] [--log]");
  process.exit(2);
}

const args = process.argv.slice(2);
if (!args.length || args[0].startsWith("--")) usageError("needs the site folder");
const root = resolve(args.shift());
let port = 8000;
let host = "127.0.0.1";
const mounts = new Map();
let log = false;
while (args.length) {
  const option = args.shift();
  if (option === "--log") {
    log = true;
    continue;
  }
  const value = args.shift();
  if (value === undefined) usageError(`${option} needs a value`);
  if (option === "--port") {
    port = /^\d{1,5}$/.test(value) ? Number(value) : -1;
    if (port < 0 || port > 65535) usageError(`--port needs a whole number from 0 to 65535, got '${value}'`);
  } else if (option === "--host") {
    host = value;
  } else if (option === "--mount") {
    const [prefix, dir] = value.split("=");
    if (!/^[\w.-]+$/.test(prefix || "") || !dir) usageError(`--mount needs PREFIX=DIR, got '${value}'`);
    mounts.set(prefix, resolve(dir));
  } else {
    usageError(`unknown option '${option}'`);
  }
}

// The page's own policy, sent as a header too: browsers that ignore the meta still get it, and it also covers
// what the page fetches.
const policy = /<meta http-equiv="Content-Security-Policy" content="([^"]+)">/.exec(readFileSync(join(root, "index.html"), "utf8"));
if (!policy) {
  console.error(`serve.mjs: ${join(root, "index.html")} has no Content-Security-Policy`);
  process.exit(1);
}
const headers = {
  "Content-Security-Policy": policy[1], "X-Content-Type-Options": "nosniff", "Cache-Control": "no-cache",
};
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".otf": "font/otf", ".png": "image/png", ".webp": "image/webp", ".ogg": "audio/ogg", ".fnt": "text/plain", ".txt": "text/plain; charset=utf-8",
};
// "page.0123456789ab.js": the site's assembly names every file but the page and the worker so.
const hashed = /\.[0-9a-f]{12}(\.[^./]+)?$/;
const encodings = [["br", ".br"], ["gzip", ".gz"]];

// The encodings a request takes; q=0 refuses one.
function accepted(header = "") {
  const taken = new Set();
  for (const part of header.split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((param) => param.trim()).find((param) => param.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return encodings.filter(([name]) => taken.has(name) || taken.has("*")).map(([name]) => name);
}

// A file's tag, kept while the file stays unchanged.
const tags = new Map();
function tagOf(file, info, body) {
  const known = tags.get(file);
  if (known && known.mtime === info.mtimeMs && known.size === info.size) return known.tag;
  const tag = `"${createHash("sha256").update(body).digest("base64url").slice(0, 22)}"`;
  tags.set(file, { mtime: info.mtimeMs, size: info.size, tag });
  return tag;
}

const exists = (file) => stat(file).then((info) => info.isFile(), () => false);

// The file for a request's path, or null: nothing outside the site folder (or a mount's) is served.
function fileFor(path) {
  let base = root;
  const first = path.split("/")[1];
  if (mounts.has(first)) {
    base = mounts.get(first);
    path = path.slice(first.length + 1);
  }
  const file = normalize(join(base, path));
  return file === base || file.startsWith(base + sep) ? file : null;
}

const server = createServer(async (request, response) => {
  let path = request.url;
  const send = (status, extra, body) => {
    response.writeHead(status, { ...headers, ...extra });
    response.end(request.method === "HEAD" ? undefined : body);
    if (log) console.log(`${request.method} ${path} ${status} ${request.method === "HEAD" || !body ? 0 : body.length}`);
  };
  try {
    if (request.method !== "GET" && request.method !== "HEAD") return send(405, { Allow: "GET, HEAD" });
    path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    let file = fileFor(path);
    if (!file) throw new Error("outside");
    if ((await stat(file)).isDirectory()) file = join(file, "index.html");
    const own = {
      "Content-Type": types[extname(file)] || "application/octet-stream",
      "Cache-Control": hashed.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
    };
    let chosen = file;
    const variants = [];
    for (const [name, suffix] of encodings) if (await exists(file + suffix)) variants.push([name, suffix]);
    if (variants.length) {
      own.Vary = "Accept-Encoding";
      const wanted = accepted(request.headers["accept-encoding"]);
      const pick = variants.find(([name]) => wanted.includes(name));
      if (pick) {
        chosen = file + pick[1];
        own["Content-Encoding"] = pick[0];
      }
    }
    const info = await stat(chosen);
    const body = await readFile(chosen);
    own.ETag = tagOf(chosen, info, body);
    const match = request.headers["if-none-match"];
    if (match && match.split(",").some((tag) => tag.trim().replace(/^W\//, "") === own.ETag)) {
      const { "Content-Type": _, "Content-Encoding": __, ...kept } = own;
      return send(304, kept);
    }
    send(200, { ...own, "Content-Length": body.length }, body);
  } catch {
    send(404, { "Content-Type": "text/plain" }, Buffer.from("not found"));
  }
});
server.on("error", (error) => {
  if (error.code === "EADDRINUSE") console.error(`serve.mjs: port ${port} on ${host} is in use (pick another with --port N)`);
  else console.error(`serve.mjs: cannot listen on ${host}:${port}: ${error.message}`);
  process.exit(1);
});
server.listen(port, host, () => {
  const address = (name) => `http://${name.includes(":") ? `[${name}]` : name}:${server.address().port}/`;
  console.log(address(host));
  // Answering the whole network: the addresses a phone on it can open.
  if (host === "0.0.0.0" || host === "::") {
    for (const entries of Object.values(networkInterfaces()))
      for (const entry of entries) if (!entry.internal && entry.family === "IPv4") console.log(`  on this network: ${address(entry.address)}`);
  }
});
