// A static file server for the site folder.
// Usage: node serve.mjs SITE_DIR [--port N] [--host ADDR] [--mount PREFIX=DIR]
// --port defaults to 8000 (0 picks a free one), --host to 127.0.0.1 (0.0.0.0 answers the whole network);
// --mount serves DIR under /PREFIX/ as well (the browser tests' scripts, kept out of the site folder).
// Prints the address once it listens; a port in use is one line on standard error and exit 1.
import { createServer } from "node:http";
import { readFileSync } from "node:fs";
import { readFile, stat } from "node:fs/promises";
import { networkInterfaces } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";

function usageError(message) {
  console.error(`serve.mjs: ${message}`);
  console.error("usage: node serve.mjs SITE_DIR [--port N] [--host ADDR] [--mount PREFIX=DIR]");
  process.exit(2);
}

const args = process.argv.slice(2);
if (!args.length || args[0].startsWith("--")) usageError("needs the site folder");
const root = resolve(args.shift());
let port = 8000;
let host = "127.0.0.1";
const mounts = new Map();
while (args.length) {
  const option = args.shift();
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
  ".wasm": "application/wasm", ".json": "application/json", ".png": "image/png", ".ogg": "audio/ogg",
  ".fnt": "text/plain", ".txt": "text/plain; charset=utf-8",
};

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
  try {
    let file = fileFor(decodeURIComponent(new URL(request.url, "http://localhost").pathname));
    if (!file) throw new Error("outside");
    if ((await stat(file)).isDirectory()) file = join(file, "index.html");
    const body = await readFile(file);
    response.writeHead(200, { ...headers, "Content-Type": types[extname(file)] || "application/octet-stream" });
    response.end(body);
  } catch {
    response.writeHead(404, { ...headers, "Content-Type": "text/plain" });
    response.end("not found");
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
