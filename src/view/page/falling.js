// The pieces that would fall ("Stojí to?" in the editor): each outlined in yellow, with an arrow
// from its side the way it would go; in a step's picture of the instructions, the pieces to hold,
// marked so in the blue of the pages' marks to hold. Like the selection's outlines, a root node of
// its own before the pieces, so the pieces stay as the file makes them.
import { browser } from "./browser.js";
import { isHidden } from "./hiding.js";
import { pieceBox, shownPieces } from "./sceneGraph.js";

const FallColour = [1, 0.85, 0];
const HoldColour = [0, 90 / 255, 180 / 255];
// The ways a piece may go, as the editor names them, and the rotation that turns an arrow along
// +y to point that way.
const Ways = {
   "+x": [0, 0, 1, -Math .PI / 2],
   "-x": [0, 0, 1, Math .PI / 2],
   "+z": [1, 0, 0, Math .PI / 2],
   "-z": [1, 0, 0, -Math .PI / 2],
   "-y": [1, 0, 0, Math .PI],
};
const Axes = { "+x": [1, 0, 0], "-x": [-1, 0, 0], "+z": [0, 0, 1], "-z": [0, 0, -1], "-y": [0, -1, 0] };

let marks  = [ ]; // [piece, way]
let colour = FallColour;
let shown  = null;

// pieces: the pieces counted from 1; ways: the way of each. Anything else is no list.
export function falling (pieces, ways)
{
   mark (pieces, ways, FallColour);
}

export function holding (pieces, ways)
{
   mark (pieces, ways, HoldColour);
}

function mark (pieces, ways, markColour)
{
   if (!Array .isArray (pieces) || !Array .isArray (ways) || pieces .length !== ways .length)
      return;

   marks  = pieces .map ((n, i) => [n, ways [i]]) .filter (([n, way]) => Number .isInteger (n) && n > 0 && way in Ways);
   colour = markColour;
   showFalling ();
}

function material (scene)
{
   const appearance = scene .createNode ("Appearance");
   const material   = scene .createNode ("Material");

   material .diffuseColor  = new X3D .SFColor (0, 0, 0);
   appearance .material    = material;

   return { appearance, material };
}

// Twelve edges of the unit cube about the origin.
function outlineShape (scene, appearance)
{
   const shape      = scene .createNode ("Shape");
   const lines      = scene .createNode ("IndexedLineSet");
   const coordinate = scene .createNode ("Coordinate");
   const corners    = [[-1, -1, -1], [1, -1, -1], [1, 1, -1], [-1, 1, -1],
                       [-1, -1, 1], [1, -1, 1], [1, 1, 1], [-1, 1, 1]];

   coordinate .point = new X3D .MFVec3f (... corners .map (c => new X3D .SFVec3f (... c .map (n => n / 2))));
   lines .coordIndex = new X3D .MFInt32 (0, 1, 2, 3, 0, -1, 4, 5, 6, 7, 4, -1, 0, 4, -1, 1, 5, -1, 2, 6, -1, 3, 7, -1);
   lines .coord      = coordinate;
   shape .appearance = appearance;
   shape .geometry   = lines;
   shape .pointerEvents = false;

   return shape;
}

// An arrow one unit long along +y from the origin: a shaft and a head.
function arrowShapes (scene, appearance)
{
   const shaft     = scene .createNode ("Transform");
   const head      = scene .createNode ("Transform");
   const cylinder  = scene .createNode ("Cylinder");
   const cone      = scene .createNode ("Cone");
   const shapes    = [scene .createNode ("Shape"), scene .createNode ("Shape")];

   cylinder .radius = 0.05;
   cylinder .height = 0.7;
   cone .bottomRadius = 0.14;
   cone .height       = 0.3;
   shapes [0] .geometry = cylinder;
   shapes [1] .geometry = cone;

   for (const shape of shapes)
   {
      shape .appearance    = appearance;
      shape .pointerEvents = false;
   }

   shaft .translation = new X3D .SFVec3f (0, 0.35, 0);
   shaft .children    = new X3D .MFNode (shapes [0]);
   head .translation  = new X3D .SFVec3f (0, 0.85, 0);
   head .children     = new X3D .MFNode (shapes [1]);

   return [shaft, head];
}

function createGroup (scene)
{
   const group = scene .createNode ("Group");
   const { appearance, material: lit } = material (scene);

   scene .getRootNodes () .splice (0, 0, group .getValue ());

   return { scene, group, material: lit, colour: null, outline: outlineShape (scene, appearance),
            arrow: arrowShapes (scene, appearance), marks: [ ], count: 0 };
}

// The first count marks, each an outline and an arrow, made once and moved for each new set of
// marks: a picture of the instructions may mark hundreds, and a node made or moved costs more than
// one left where it stands.
function markNodes (count)
{
   while (shown .marks .length < count)
   {
      const outline = shown .scene .createNode ("Transform");
      const arrow   = shown .scene .createNode ("Transform");

      outline .children = new X3D .MFNode (shown .outline);
      arrow .children   = new X3D .MFNode (... shown .arrow);
      shown .marks .push ({ outline, arrow, place: "" });
   }

   if (shown .count !== count)
   {
      shown .group .children = new X3D .MFNode (... shown .marks .slice (0, count) .flatMap (({ outline, arrow }) => [outline, arrow]));
      shown .count = count;
   }

   return shown .marks .slice (0, count);
}

// Where the arrow starts: outside the side the piece goes to; for a drop, where what is under the
// piece would hide it, beside its front right edge (the home view's), from above its middle down.
function arrowStart (center, reach, way, length)
{
   if (way === "-y")
      return [center .x + reach [0], center .y + length / 2, center .z + reach [2]];

   const axis = Axes [way];

   return [center .x + axis [0] * reach [0], center .y + axis [1] * reach [1], center .z + axis [2] * reach [2]];
}

// A mark's outline about the box and its arrow the way the piece would go.
function place (mark, { center, size }, way)
{
   const key = [center .x, center .y, center .z, size .x, size .y, size .z, way] .join (" ");

   if (mark .place === key)
      return;

   const margin = 0.04 + 0.02 * Math .max (size .x, size .y, size .z);
   const reach  = [size .x, size .y, size .z] .map (s => s / 2 + margin);
   const length = Math .max (0.5, Math .min (2, Math .max (size .x, size .y, size .z) / 2));
   const { outline, arrow } = mark;

   outline .translation = new X3D .SFVec3f (center .x, center .y, center .z);
   // Twice as far out as the selection's outline, which would hide it on a selected piece.
   outline .scale       = new X3D .SFVec3f (size .x + 2 * margin, size .y + 2 * margin, size .z + 2 * margin);

   arrow .translation = new X3D .SFVec3f (... arrowStart (center, reach, way, length));
   arrow .rotation    = new X3D .SFRotation (... Ways [way]);
   arrow .scale       = new X3D .SFVec3f (length, length, length);
   mark .place        = key;
}

// The marks again, around the pieces as they are now: after a new world, or new marks.
export function showFalling ()
{
   const scene = browser .currentScene;

   if (!scene)
      return;

   try
   {
      if (shown ?.scene !== scene)
         shown = createGroup (scene);

      const pieces = shownPieces ();
      const placed = marks .filter (([n]) => pieces [n - 1] && !isHidden (n));
      const nodes  = markNodes (placed .length);

      if (shown .colour !== colour)
      {
         shown .material .emissiveColor = new X3D .SFColor (... colour);
         shown .colour = colour;
      }

      placed .forEach (([n, way], i) => place (nodes [i], pieceBox (pieces [n - 1]), way));
   }
   catch (error)
   {
      console .warn ("falling:", error);
   }
}
