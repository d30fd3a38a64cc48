// The drawing of one kind's stand-ins: each shape of the kind's tree is one InstancedShape
// (patched X_ITE: numbers in, a colour for each instance), each stand-in a slot in their
// buffers, written from its line's values. The shapes of the piece's body ("DILEK" and below)
// are always drawn; the others, its manipulators, only while every piece shows them.
import { InstanceBuffers } from "./instanceBuffer.js";
import { Unsupported, build } from "./recipe.js";

const placingFields = ["translation", "rotation", "scale", "scaleOrientation", "center"];

// Whether the stand-ins' manipulators are drawn: not when only the selected pieces show theirs,
// which are instances then.
let manipulatorsShown = true;
const drawings = new Set ();

// The drawing of the stand-ins that shape draws, if any.
export function drawingOf (shape)
{
   for (const drawing of drawings)
   {
      if (drawing .shapes .includes (shape))
         return drawing;
   }

   return null;
}

// Writes what changed to X_ITE once the task that changed it ends, before the next frame; while
// held (a load that draws a frame only now and then), only when asked to.
let flushing = false;
let held     = false;

function flushSoon ()
{
   if (flushing || held)
      return;

   flushing = true;
   queueMicrotask (() =>
   {
      flushing = false;

      if (!held)
         flushDrawings ();
   });
}

export function flushDrawings ()
{
   for (const drawing of drawings)
      drawing .flush ();
}

// Holds the drawings' changes from X_ITE, which draws a frame after each; on: false writes them.
export function holdDrawings (on)
{
   held = on;

   if (!on)
      flushDrawings ();
}

// Each change of a kind's shapes has X_ITE take the world's shapes anew, and draw a frame.
export function showStandInManipulators (shown)
{
   if (manipulatorsShown === Boolean (shown))
      return;

   manipulatorsShown = Boolean (shown);

   for (const drawing of drawings)
      drawing .showManipulators ();
}

function parsed (text, type)
{
   const n = text .split (/\s+/) .map (Number);

   return type === X3D .X3DConstants .SFRotation ? new X3D .Rotation4 (... n) : new X3D .Vector3 (... n);
}

// A Transform of the recipe as a step from its parent's coordinates to its own: fixed, or made
// from the line's values; the same matrix, to the last bit, as a copy of the Transform would have.
function stepOf (recipe)
{
   const fields = placingFields .map (name => ({ name, value: defaultOf (name), from: null }));

   for (const { name, field, from } of recipe .values)
   {
      if (from && !placingFields .includes (name))
         throw new Unsupported ();

      if (placingFields .includes (name))
         Object .assign (fields [placingFields .indexOf (name)], { value: field .getValue (), type: field .getType (), from });
   }

   const matrixFor = values => transformMatrix (... fields .map (({ value, type, from }) => from ? parsed (values [from], type) : value));

   return fields .some (({ from }) => from) ? { matrixFor } : { fixed: matrixFor (null) };
}

function defaultOf (name)
{
   return name === "scale" ? X3D .Vector3 .ONE : name .endsWith ("otation") ? X3D .Rotation4 .IDENTITY : X3D .Vector3 .ZERO;
}

// As X_ITE's Transform makes its matrix.
function transformMatrix (t, r, s, so, c)
{
   const matrix = new X3D .Matrix4 ();

   if (t .equals (X3D .Vector3 .ZERO) && r .equals (X3D .Rotation4 .IDENTITY) && s .equals (X3D .Vector3 .ONE))
      return matrix;

   return matrix .set (t, r, s, so, c);
}

// The colour a shape's recipe takes from the line (its material's diffuse colour), and its
// appearance without it; any other value of the line there cannot be drawn instanced.
function appearanceOf (recipe)
{
   const parts = recipe .nodes .find (({ name }) => name === "appearance") ?.parts ?? [ ];
   const appearance = parts [0];

   if (!appearance || appearance .shared)
      return { appearance: appearance ?.shared ?? null, colourFrom: null };

   let colourFrom = null;

   const check = part =>
   {
      if (part .shared)
         return;

      for (const { name, from } of part .values)
      {
         if (from && (name !== "diffuseColor" || part .node .getTypeName () !== "Material"))
            throw new Unsupported ();

         colourFrom ??= from;
      }

      part .nodes .forEach (({ parts }) => parts .forEach (check));
   };

   check (appearance);

   return { appearance: build (appearance, null, null), colourFrom };
}

// The shapes of a recipe's tree, each with the steps from the piece to it.
export function partsOf (recipe, steps = [ ], body = false, parts = [ ])
{
   if (recipe .shared)
      return sharedParts (recipe .shared, steps, body, parts);

   const type = recipe .node .getTypeName ();

   body ||= recipe .name === "DILEK";

   if (type === "Shape")
   {
      if (recipe .values .some (({ from }) => from))
         throw new Unsupported ();

      const geometry = recipe .nodes .find (({ name }) => name === "geometry") ?.parts [0] ?.shared ?? null;

      parts .push ({ steps, body, geometry, tvar: recipe .name === "TVAR", ... appearanceOf (recipe) });

      return parts;
   }

   const inner = type === "Transform" ? steps .concat ([stepOf (recipe)]) : steps;

   if (type !== "Transform" && recipe .values .some (({ from }) => from))
      throw new Unsupported ();

   for (const part of recipe .nodes .find (({ name }) => name === "children") ?.parts ?? [ ])
      partsOf (part, inner, body, parts);

   return parts;
}

function sharedParts (node, steps, body, parts)
{
   const type = node .getTypeName ();

   if (type === "Shape")
   {
      parts .push ({ steps, body, geometry: nodeOf (node ._geometry), appearance: nodeOf (node ._appearance), colourFrom: null, tvar: false });

      return parts;
   }

   const inner = node .getMatrix ? steps .concat ([{ fixed: node .getMatrix () .copy () }]) : steps;

   for (const child of node ._children ?? [ ])
      sharedParts (nodeOf (child), inner, body, parts);

   return parts;
}

// The steps with each run of fixed ones made one: fewer products for each piece drawn.
function collapsed (steps)
{
   const result = [ ];

   for (const step of steps)
   {
      const last = result .at (-1);

      if (step .fixed && last ?.fixed)
         result [result .length - 1] = { fixed: last .fixed .copy () .multLeft (step .fixed) };
      else
         result .push (step);
   }

   return result;
}

// A matrix from the piece's coordinates to the part's, for the line's values; drawn: through the
// collapsed steps, to a rounding error the same.
function partMatrix ({ steps, drawSteps }, values, drawn = false)
{
   if (drawn)
      steps = drawSteps;

   const matrix = new X3D .Matrix4 ();

   for (const step of steps)
      matrix .multLeft (step .fixed ?? step .matrixFor (values));

   return matrix;
}

function colourOf (part, values)
{
   return part .colourFrom ? values [part .colourFrom] .split (/\s+/) .map (Number) : null;
}

export class KindDrawing
{
   // group: where its shapes are drawn.
   constructor (scene, recipe, group)
   {
      this .parts   = partsOf (recipe) .map (part => Object .assign (part, { drawSteps: collapsed (part .steps) }));
      this .buffers = new InstanceBuffers (this .parts .map (part => Boolean (part .colourFrom)));
      this .group   = group;
      this .shapes  = this .parts .map (part =>
      {
         const shape = scene .createNode ("InstancedShape", false);

         shape .getField ("geometry") .setValue (part .geometry);
         shape .getField ("appearance") .setValue (part .appearance);
         shape .setup ();

         return shape;
      });

      this .shown = null;
      drawings .add (this);
      this .showManipulators ();
   }

   // The shapes drawn now: the body's, and the manipulators' while they are shown.
   showManipulators ()
   {
      const shown = this .shapes .filter ((shape, i) => this .parts [i] .body || manipulatorsShown);

      this .group .getField ("children") .setValue ([... this .otherShapes (), ... shown]);
      this .shown = shown;
   }

   otherShapes ()
   {
      const mine = new Set (this .shapes);

      return Array .from (this .group .getField ("children"), nodeOf) .filter (node => node && !mine .has (node));
   }

   // Whether shape draws the kinds' shape named TVAR, the piece's body.
   isTvar (shape)
   {
      return this .parts [this .shapes .indexOf (shape)] ?.tvar ?? false;
   }

   // A new slot for the record, written from values.
   add (record, values)
   {
      record .slot = this .buffers .add (record);
      this .write (record, values);
   }

   // values: null draws the record as nothing.
   write (record, values)
   {
      flushSoon ();

      if (!values)
         return this .buffers .clear (record .slot);

      this .parts .forEach ((part, i) =>
         this .buffers .write (record .slot, i, partMatrix (part, values, true), colourOf (part, values)));
   }

   remove (record)
   {
      const moved = this .buffers .remove (record .slot);

      flushSoon ();

      if (moved)
         moved .slot = record .slot;

      record .slot = -1;
   }

   // What changed in the buffers to X_ITE: all of them where pieces came or went, else only the
   // slots rewritten (a followed edit's one piece).
   flush ()
   {
      const change = this .buffers .takeChange ();

      if (!change)
         return;

      this .shapes .forEach ((shape, i) => change .whole
         ? shape .setInstanceData (this .buffers .data [i], this .buffers .count, Boolean (this .parts [i] .colourFrom))
         : shape .updateInstanceData (this .buffers .data [i], change .first, change .last));

      this .group .getBrowser () .addBrowserEvent ();
   }

   // The shape named TVAR for values as the piece's own tree would give it: its geometry and the
   // matrix from its coordinates to the piece's; null when the kind has none.
   tvarFor (values)
   {
      const part = this .parts .find (part => part .tvar && part .geometry);

      return part ? { geometry: part .geometry, matrix: partMatrix (part, values) } : null;
   }

   // The piece's body for values when it is its one shape named TVAR: its box in the piece's
   // coordinates and its geometry; null otherwise.
   bodyFor (values)
   {
      const tvar = this .parts .filter (part => part .body) .length === 1 ? this .tvarFor (values) : null;

      return tvar && { box: tvar .geometry .getBBox () .copy () .multRight (tvar .matrix), geometry: tvar .geometry };
   }

   // The record's body in scene coordinates, as drawn.
   bodyBox (record)
   {
      const box = new X3D .Box3 ();

      this .parts .forEach ((part, i) =>
      {
         if (part .body && part .geometry)
            box .add (part .geometry .getBBox () .copy () .multRight (new X3D .Matrix4 (... this .buffers .read (record .slot, i) .matrix)));
      });

      return box;
   }

   // The record one of whose shapes, drawn by shape, holds the point (scene coordinates), or null.
   recordAt (shape, point)
   {
      const part = this .shapes .indexOf (shape);

      if (part < 0 || !this .parts [part] .geometry)
         return null;

      const bbox = this .parts [part] .geometry .getBBox ();
      let best   = null, distance = Infinity;

      for (let slot = 0; slot < this .buffers .count; ++ slot)
      {
         if (this .buffers .owner (slot) .hidden)
            continue;

         const box   = bbox .copy () .multRight (new X3D .Matrix4 (... this .buffers .read (slot, part) .matrix));
         const reach = 1e-3 * Math .max (1, box .size .norm ());
         const d     = box .center .distance (point);

         if (d < distance && grown (box, reach) .containsPoint (point))
         {
            best     = this .buffers .owner (slot);
            distance = d;
         }
      }

      return best;
   }

   dispose ()
   {
      drawings .delete (this);
      this .group .getField ("children") .setValue (this .otherShapes ());

      for (const shape of this .shapes)
         shape .dispose ();
   }
}

// A node field's value inside X_ITE is a node or an SFNode.
function nodeOf (value)
{
   return Array .isArray (value ?.getType ?.()) ? value : value ?.getValue ?.() ?? null;
}

function grown (box, by)
{
   return new X3D .Box3 (box .size .copy () .add (new X3D .Vector3 (by, by, by)), box .center);
}
