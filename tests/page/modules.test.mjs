// The page's modules import downwards only (no module reaches itself through its imports) and
// each fits in 450 lines.
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { dirname, join, relative, resolve } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const page    = resolve (dirname (fileURLToPath (import.meta.url)), "../../src/view/page");
const modules = readdirSync (page, { recursive: true }) .filter (name => name .endsWith (".js")) .map (name => join (page, name));
const imports = new Map (modules .map (file => [file,
   [... readFileSync (file, "utf8") .matchAll (/^import [^;]*? from "(\.[^"]+)"/gm)] .map (([, path]) => resolve (dirname (file), path))]));

// A chain of imports that comes back to where it started, or null.
function cycleFrom (file, chain = [ ], done = new Set ())
{
   if (chain .includes (file))
      return chain .slice (chain .indexOf (file)) .concat ([file]);

   if (done .has (file))
      return null;

   done .add (file);

   for (const next of imports .get (file) ?? [ ])
   {
      const cycle = cycleFrom (next, chain .concat ([file]), done);

      if (cycle)
         return cycle;
   }

   return null;
}

test ("page modules: no import comes back round", () =>
{
   const done = new Set ();

   for (const file of modules)
   {
      const cycle = cycleFrom (file, [ ], done);

      assert .equal (cycle ?.map (path => relative (page, path)) .join (" → ") ?? null, null);
   }
});

test ("page modules: at most 450 lines each", () =>
{
   const long = modules .filter (file => readFileSync (file, "utf8") .split ("\n") .length > 451);

   assert .deepEqual (long .map (file => relative (page, file)), [ ]);
});
