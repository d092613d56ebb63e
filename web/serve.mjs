// A static file server for the site folder, on 127.0.0.1 only. Usage: node serve.mjs SITE_DIR [PORT] [--log]
// Prints the address once it listens; with --log, one line per response after it ("GET /path 200 1234", the
// bytes of the body sent). Port 0 picks a free one.
// Caching as a host of the game should do it: files whose names carry their content's hash never change and
// are kept for a year; the page and the service worker are checked every time (ETag, 304). The build's
// precompressed copies (.br, .gz) are sent to browsers that take them.
import { createServer } from "node:http";
import { createHash } from "node:crypto";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const args = process.argv.slice(2).filter((arg) => arg !== "--log");
const log = process.argv.includes("--log");
const root = resolve(args[0] || ".");
const port = Number(args[1] ?? 8000);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".png": "image/png", ".webp": "image/webp", ".ogg": "audio/ogg", ".fnt": "text/plain", ".txt": "text/plain; charset=utf-8",
};
const hashed = /\.[0-9a-f]{12}(\.[^./]+)?$/;

// Which precompressed copy the request takes, best first; q=0 refuses one.
function accepted(header = "") {
  const taken = new Set();
  for (const part of header.split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return [["br", ".br"], ["gzip", ".gz"]].filter(([name]) => taken.has(name) || taken.has("*"));
}

const tags = new Map();  // file → { mtime, tag }
async function tagOf(file, info, body) {
  const known = tags.get(file);
  if (known && known.mtime === info.mtimeMs) return known.tag;
  const tag = `"${createHash("sha256").update(body).digest("base64url").slice(0, 22)}"`;
  tags.set(file, { mtime: info.mtimeMs, tag });
  return tag;
}

const server = createServer(async (request, response) => {
  const path = (() => {
    try {
      return decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      return null;
    }
  })();
  const done = (status, bytes) => log && console.log(`${request.method} ${path} ${status} ${bytes}`);
  try {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" });
      response.end();
      return done(405, 0);
    }
    if (path === null) throw new Error("bad path");
    let file = normalize(join(root, path));
    // Nothing outside the site folder is served.
    if (file !== root && !file.startsWith(root + sep)) throw new Error("outside");
    if ((await stat(file)).isDirectory()) file = join(file, "index.html");
    const headers = {
      "Content-Type": types[extname(file)] || "application/octet-stream",
      "Cache-Control": hashed.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
    };
    let chosen = file;
    const variants = [];
    for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      try {
        await stat(file + suffix);
        variants.push([encoding, suffix]);
      } catch {}
    }
    if (variants.length) {
      headers.Vary = "Accept-Encoding";
      const wanted = accepted(request.headers["accept-encoding"]).map(([name]) => name);
      const pick = variants.find(([encoding]) => wanted.includes(encoding));
      if (pick) {
        chosen = file + pick[1];
        headers["Content-Encoding"] = pick[0];
      }
    }
    const info = await stat(chosen);
    const body = await readFile(chosen);
    headers.ETag = await tagOf(chosen, info, body);
    const match = request.headers["if-none-match"];
    if (match && match.split(",").some((tag) => tag.trim().replace(/^W\//, "") === headers.ETag)) {
      response.writeHead(304, { ETag: headers.ETag, "Cache-Control": headers["Cache-Control"], ...(headers.Vary && { Vary: headers.Vary }) });
      response.end();
      return done(304, 0);
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
    done(200, request.method === "HEAD" ? 0 : body.length);
  } catch {
    response.writeHead(404, { "Content-Type": "text/plain", "Cache-Control": "no-cache" });
    response.end("not found");
    done(404, 9);
  }
});
server.listen(port, "127.0.0.1", () => console.log(`http://127.0.0.1:${server.address().port}/`));
