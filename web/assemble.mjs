// Puts the static site together: the page, the compiled game, the packs and the installed game's icons and
// manifest. Every file but the page (index.html) and the service worker (sw.js) carries its content's hash in
// its name, so a host may keep them forever; the page names them through a map, and the worker precaches the
// whole build under a cache named by the build's content. Files that compress are written beside themselves
// as .br and .gz, for the server to pick by Accept-Encoding. The page's own texts are set in the game's face,
// copied from the system's font package as the asset generator reads it.
// Usage: node assemble.mjs WEB_BUILD_DIR ASSET_DIR OUT_DIR
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const hashOf = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 12);
// "pages/battle_1.png" becomes "pages/battle_1.0123456789ab.png".
const hashedName = (name, bytes) => {
  const dot = name.lastIndexOf(".");
  const hash = hashOf(bytes);
  return dot > name.lastIndexOf("/") ? `${name.slice(0, dot)}.${hash}${name.slice(dot)}` : `${name}.${hash}`;
};

function filesUnder(folder) {
  return readdirSync(folder, { withFileTypes: true })
    .flatMap((entry) => (entry.isDirectory() ? filesUnder(join(folder, entry.name)) : [join(folder, entry.name)]))
    .sort();
}

// Pictures and sounds are compressed already (brotli takes a tenth of a percent off them, slowly); a copy that
// saves less than a tenth is not worth the server's choice.
const compressedAlready = /\.(png|webp|ogg|mp3|m4a)$/;
const worthCompressing = (raw, packed) => packed.length < raw.length * 0.9;

export const face = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf";

export function assemble({ source, build, assets, out }) {
  if (!existsSync(face)) throw new Error(`${face} is missing: the page's face comes from the fonts-league-spartan package`);
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out, { recursive: true });
  const written = [];  // every site file, as a path from the site's root
  const put = (name, bytes) => {
    mkdirSync(dirname(join(out, name)), { recursive: true });
    writeFileSync(join(out, name), bytes);
    written.push(name);
  };
  const putHashed = (name, bytes) => {
    const named = hashedName(name, bytes);
    put(named, bytes);
    return named;
  };

  // What the page asks for by its plain name, and where the build put it.
  const files = {};
  // A pack is any folder of the generator's output with a manifest (both art sets: the HD one's under hd/);
  // its index lists each file by the name the game reads, with the URL it is fetched from and its size for the
  // loading bar.
  const packsUnder = (folder) => readdirSync(join(assets, folder), { withFileTypes: true })
    .filter((entry) => entry.isDirectory())
    .flatMap((entry) => {
      const pack = folder ? `${folder}/${entry.name}` : entry.name;
      return existsSync(join(assets, pack, "manifest.json")) ? [pack] : packsUnder(pack);
    });
  const packs = packsUnder("").sort();
  for (const pack of packs) {
    const index = filesUnder(join(assets, pack)).map((path) => {
      const file = relative(join(assets, pack), path);
      const bytes = readFileSync(path);
      const url = relative(`assets/${pack}`, putHashed(`assets/${pack}/${file}`, bytes));
      return { file, url, bytes: bytes.length };
    });
    files[`assets/${pack}/index.json`] = putHashed(`assets/${pack}/index.json`, JSON.stringify(index) + "\n");
  }
  for (const name of ["steelbarrage.js", "steelbarrage.wasm"])
    files[name] = putHashed(name, readFileSync(join(build, "game", name)));
  for (const name of ["favicon.png", "icon-192.png", "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png"])
    files[name] = putHashed(name, readFileSync(join(assets, name)));
  files["face.otf"] = putHashed("face.otf", readFileSync(face));
  for (const name of ["page.js", "site.js", "graphics-warmup.js"]) files[name] = putHashed(name, readFileSync(join(source, name)));
  // The style sheet names the face by its plain name, like the page names its files.
  const css = readFileSync(join(source, "page.css"), "utf8").replace(/url\("([^":]+)"\)/g, (whole, name) => {
    if (!(name in files)) throw new Error(`page.css names ${name}, which the site does not hold`);
    return `url("${files[name]}")`;
  });
  files["page.css"] = putHashed("page.css", css);

  const icon = (name, size, purpose) => ({ src: files[name], sizes: `${size}x${size}`, type: "image/png", purpose });
  const manifest = {
    name: "Steel Barrage",
    short_name: "Steel Barrage",
    description: "Tap enemy tanks, upgrade your own and hold the line against waves and bosses.",
    id: "./",
    start_url: "./",
    scope: "./",
    display: "fullscreen",
    orientation: "landscape",
    // The stage's black backdrop, and the art's outline colour for the browser's own bars.
    background_color: "#000000",
    theme_color: "#1e1a1c",
    icons: [icon("icon-192.png", 192, "any"), icon("icon-512.png", 512, "any"), icon("icon-maskable-512.png", 512, "maskable")],
  };
  files["manifest.webmanifest"] = putHashed("manifest.webmanifest", JSON.stringify(manifest, null, 2) + "\n");

  // The page links every file by its plain name in the source; the map in the page serves the scripts.
  let page = readFileSync(join(source, "index.html"), "utf8");
  page = page.replace(/(href|src)="([^":]+)"/g, (whole, attribute, name) => {
    if (!(name in files)) throw new Error(`index.html names ${name}, which the site does not hold`);
    return `${attribute}="${files[name]}"`;
  });
  const map = JSON.stringify({ files }).replace(/</g, "\\u003c");
  page = page.replace("</head>", `<script id="site" type="application/json">${map}</script>\n</head>`);
  put("index.html", page);

  // The worker's cache is named by everything the build holds, so two builds never share one.
  // The worker itself counts, so that a changed worker never fills the cache of the build in use.
  const hashed = written.filter((name) => name !== "index.html").sort();
  const code = readFileSync(join(source, "service-worker.js"), "utf8");
  const buildId = hashOf([page, ...hashed, code].join("\n"));
  const worker = `const site = ${JSON.stringify({ build: buildId, page: hashOf(page), files: hashed })};\n` + code;
  put("sw.js", worker);

  for (const name of written.filter((file) => !compressedAlready.test(file))) {
    const raw = readFileSync(join(out, name));
    const br = brotliCompressSync(raw, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: raw.length } });
    if (worthCompressing(raw, br)) writeFileSync(join(out, name + ".br"), br);
    const gz = gzipSync(raw, { level: 9 });
    if (worthCompressing(raw, gz)) writeFileSync(join(out, name + ".gz"), gz);
  }
  return { build: buildId, files };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [build, assets, out] = process.argv.slice(2);
  if (!out) {
    console.error("usage: node assemble.mjs WEB_BUILD_DIR ASSET_DIR OUT_DIR");
    process.exit(2);
  }
  const { build: id } = assemble({ source: dirname(fileURLToPath(import.meta.url)), build, assets, out });
  console.log(`site ${id} in ${out}`);
}
