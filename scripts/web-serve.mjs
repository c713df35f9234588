// Serves a folder on 127.0.0.1, files only: no listing, nothing above the folder. The page
// needs a server of some kind, as a browser compiles WebAssembly only from http(s).
//   node scripts/web-serve.mjs FOLDER [PORT]      (port 0: any free one)
// Prints "Serving FOLDER at http://127.0.0.1:PORT/" once it listens.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const Types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};

function notFound(res) {
  res.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" }).end("Not found\n");
}

export function serve(folder, port = 0) {
  const root = fs.realpathSync(folder);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || (req.method !== "GET" && req.method !== "HEAD")) {
      notFound(res);
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        notFound(res);
        return;
      }
      res.writeHead(200, {
        "Content-Type": Types[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
        "X-Content-Type-Options": "nosniff",
      });
      res.end(req.method === "HEAD" ? undefined : data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const folder = process.argv[2];
  const port = Number(process.argv[3] || 8080);
  if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: node scripts/web-serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  serve(folder, port).then(
    (server) => console.log(`Serving ${folder} at http://127.0.0.1:${server.address().port}/`),
    (err) => {
      console.error(`Cannot serve on 127.0.0.1:${port}: ${err.message}`);
      process.exit(1);
    },
  );
}
