// Pictures of the shown world as PNG: from the camera as it stands, or from a viewpoint framing a
// box, with boxes outlined. The viewpoint and the outlines stay in the world for the next
// pictures, and the picture is fetched in base64 pieces, each small enough for a script's result.

import { browser } from "./browser.js";
import { holding, marksReady } from "./falling.js";
import { homeAzimuth, homeView } from "./homeView.js";
import { bareScenery } from "./look.js";
import { ghostsOf } from "./seeThrough.js";
import { hidePiece, shownPieces } from "./sceneGraph.js";
import { holdFollowingFrames, releaseFrames } from "./soleFrames.js";
import { followPieces } from "./world.js";

const ChunkLength      = 1 << 20;
const MostFramesToWait = 60;
const FieldOfView      = Math .PI / 4;

let taken = "";
let frames = null; // X_ITE's frames drawn since the first picture, for the host's timings
let keptSize = null; // the undo () of a size kept for the next picture

// The viewpoint framing a box stays bound for the next pictures of the same world, moved to frame
// another box: a binding costs a frame.
let home = { scene: null, frame: "", node: null };

function createViewpoint (scene, view, fieldOfView)
{
   const viewpoint = scene .createNode ("Viewpoint");

   moveViewpoint (viewpoint .getValue (), view, fieldOfView);

   return viewpoint;
}

// The outlines of the last pictures: one shape that stays in the world, given new lines for each
// picture; a root node added and taken out again costs a pass over every piece.
let outlined = { scene: null, node: null, coordinate: null, lines: null };

function createOutlines (scene)
{
   const lines      = scene .createNode ("IndexedLineSet");
   const coordinate = scene .createNode ("Coordinate");
   const shape      = scene .createNode ("Shape");
   const appearance = scene .createNode ("Appearance");
   const material   = scene .createNode ("Material");

   lines .coord            = coordinate;
   material .diffuseColor  = new X3D .SFColor (0, 0, 0);
   material .emissiveColor = new X3D .SFColor (0.05, 0.05, 0.05);
   appearance .material    = material;
   shape .appearance       = appearance;
   shape .geometry         = lines;

   scene .getRootNodes () .splice (0, 0, shape .getValue ());

   return { scene, node: shape .getValue (), coordinate, lines };
}

// The edges of each box in dark lines, a little larger than the box; none for no boxes.
function outline (scene, boxes)
{
   if (!boxes ?.length && outlined .scene !== scene)
      return;

   if (outlined .scene !== scene || !holds (scene, outlined .node))
      outlined = createOutlines (scene);

   const points  = [ ];
   const indices = [ ];
   const edges   = [0, 1, 2, 3, 0, -1, 4, 5, 6, 7, 4, -1, 0, 4, -1, 1, 5, -1, 2, 6, -1, 3, 7, -1];

   for (const { min, max } of boxes ?? [ ])
   {
      const margin = 0.02;
      const [a, b] = [min .map (n => n - margin), max .map (n => n + margin)];
      const first  = points .length;

      points .push ([a [0], a [1], a [2]], [b [0], a [1], a [2]], [b [0], b [1], a [2]], [a [0], b [1], a [2]],
                    [a [0], a [1], b [2]], [b [0], a [1], b [2]], [b [0], b [1], b [2]], [a [0], b [1], b [2]]);
      indices .push (... edges .map (i => i < 0 ? i : first + i));
   }

   outlined .coordinate .point = new X3D .MFVec3f (... points .map (p => new X3D .SFVec3f (... p)));
   outlined .lines .coordIndex = new X3D .MFInt32 (... indices);
}

// The see-through stand-ins of the pieces that hide a step's new ones: one node that stays in the
// world, given new boxes for each picture. The pictures are lit as the view is, by the head-light
// and the fill lights: a white piece stays white, the faces of a cone or pyramid differ, and a
// light more would cost each frame a pass of its own.
let seen = { scene: null, node: null, update: null };

function see (scene, pieces)
{
   if (!pieces ?.length && seen .scene !== scene)
      return;

   if (seen .scene !== scene || !holds (scene, seen .node))
   {
      const ghosts = ghostsOf (X3D, scene);

      scene .getRootNodes () .splice (0, 0, ghosts .node .getValue ());
      seen = { scene, node: ghosts .node .getValue (), update: ghosts .update };
   }

   seen .update (pieces ?? [ ]);
}

// Whether a piece's body is hidden, as drawOnly () left it.
const hidden = new WeakMap ();

// Only the first count pieces are drawn, less those numbered in also; the bodies of the others
// are hidden where they stand.
function drawOnly (count, also = new Set ())
{
   shownPieces () .forEach ((piece, i) =>
   {
      const hide = i >= count || also .has (i);

      if ((hidden .get (piece) ?? false) === hide)
         return;

      try
      {
         hidePiece (piece, hide);
         hidden .set (piece, hide);
      }
      catch
      {
         // A library of its own without a body named DILEK: the piece is drawn.
      }
   });
}

// The page's canvas takes the size of the picture, out of the window where it is larger, until
// the picture is taken (or, with keepSize, until a picture that does not ask for it); the size it
// had comes back with undo ().
function resizeCanvas (shown, width, height)
{
   const element = document .querySelector ("x3d-canvas");
   const canvas  = shown .getCanvas () [0];
   const scale   = element ?.clientWidth ? canvas .width / element .clientWidth : devicePixelRatio;

   if (!element || (canvas .width === width && canvas .height === height))
      return { undo () { } };

   element .style .width  = `${width / scale}px`;
   element .style .height = `${height / scale}px`;

   return { undo () { element .style .width = element .style .height = ""; } };
}

// The canvas as drawn in the frame that ends now, before the page shows it and lets it go, as a
// data URL of the type asked for. sole: no frame follows for what came while it was drawn.
function drawnFrame (shown, type, sole, times)
{
   return new Promise (resolve =>
   {
      const key = Symbol ();

      shown .addBrowserEvent ();

      if (sole)
         holdFollowingFrames ();

      shown ._endEvents .addFieldCallback (key, () =>
      {
         shown ._endEvents .removeFieldCallback (key);
         releaseFrames ();
         times .push (performance .now ());
         resolve (shown .getCanvas () [0] .toDataURL (... type));
      });
   });
}

function holds (scene, node)
{
   return Array .from (scene .getRootNodes (), field => field ?.getValue ()) .includes (node);
}

// A viewpoint is bound once a frame has found it in the world; a VRML world jumps to it. Once bound
// it is moved for the next frames (a new one would cost a frame and a pass over every piece).
async function bindHome (scene, frame, azimuth, fieldOfView)
{
   const key  = JSON .stringify ([frame, azimuth, fieldOfView]);
   const view = homeView (frame, fieldOfView, azimuth);

   if (home .scene === scene && holds (scene, home .node) &&
       browser .getActiveLayer () ?.getViewpoint () === home .node)
   {
      if (home .frame !== key)
         moveViewpoint (home .node, view, fieldOfView);

      home .frame = key;
      return;
   }

   const viewpoint = createViewpoint (scene, view, fieldOfView) .getValue ();

   scene .getRootNodes () .splice (0, 0, viewpoint);
   home = { scene, frame: key, node: viewpoint };

   await browser .nextFrame ();
   viewpoint ._set_bind = true;
}

function moveViewpoint (viewpoint, view, fieldOfView)
{
   viewpoint ._fieldOfView       = fieldOfView;
   viewpoint ._position          = new X3D .SFVec3f (... view .position);
   viewpoint ._orientation       = new X3D .SFRotation (... view .orientation);
   viewpoint ._positionOffset    = new X3D .SFVec3f ();
   viewpoint ._orientationOffset = new X3D .SFRotation ();
}

// The picture's field of view: a narrower one asked for, within reason, or the view's own.
function lensOf (request)
{
   const degrees = request .fieldOfView;

   return Number .isFinite (degrees) && degrees >= 1 && degrees <= 90 ? degrees * Math .PI / 180 : FieldOfView;
}

// The world whose grid and axes the last picture hid.
let bared = null;

// request: { width, height } the canvas's size to wait for, or with resize the size to draw
// the picture at whatever the window's; pieces: { first, lines, count } the shown pieces from
// number first on made from these lines first, in a world of count piece lines; drawn: how many
// of the first pieces are drawn, the rest hidden; frame: a box to see whole from the home
// viewpoint, or viewpoint: the number of one of the world's own, else the camera stays as it is;
// outlines: boxes to outline; seeThrough: [{ piece, min, max }] pieces hidden and drawn as
// see-through boxes in their place; azimuth: with frame, the turn in degrees about the vertical
// to see it from instead of the home view's; keepSize: with resize, the canvas keeps the size
// for the next pictures, whose resize to the same size then waits for no frame; multisampling:
// the samples a pixel from now on (none draws a frame several times faster without a graphics
// card); jpeg: a JPEG rather than a PNG, made faster; fieldOfView: with frame, the lens in degrees
// instead of the view's own; held: { pieces, ways } the pieces to hold (counted from 1) with the
// way each would go, marked as falling.js marks them; bare: the grid and the axes left out; sole:
// the picture's frame is followed by no other for what came while it was drawn (the next picture
// asks for its own).
// Reports "pictured" with the number of pieces to fetch with chunk (), or "failed".
export async function capture (report, request)
{
   if (typeof report !== "function")
      return;

   const shown = browser;
   const scene = shown .currentScene;
   const times = [performance .now ()]; // the picture's stages' ends, for the host's timings
   let resized = keptSize;

   if (frames === null)
   {
      frames = 0;
      shown ._endEvents .addFieldCallback (Symbol (), () => ++ frames);
   }

   keptSize = null;

   try
   {
      if (request .pieces)
      {
         const { first, lines, count } = request .pieces;
         const instances = followPieces (first, lines, count);

         if (instances === null)
            throw new Error ("The pieces of the picture cannot be shown.");

         times .push (performance .now ());

         // New instances run their scripts in the next frame.
         if (instances)
            await shown .nextFrame ();
      }
      else
         times .push (times [0]);

      times .push (performance .now ());

      if (Number .isInteger (request .drawn))
         drawOnly (request .drawn, new Set ((request .seeThrough ?? [ ]) .map (({ piece }) => piece)));

      if (request .resize)
      {
         const made = resizeCanvas (shown, request .width, request .height);

         resized ??= made;
      }
      else
      {
         resized ?.undo ();
         resized = null;
      }

      outline (scene, request .outlines);

      if (Boolean (request .bare) !== (bared === scene))
      {
         bared = request .bare ? scene : null;
         bareScenery (Boolean (request .bare));
      }

      if (Number .isInteger (request .multisampling) && shown .getBrowserOption ("Multisampling") !== request .multisampling)
         shown .setBrowserOption ("Multisampling", request .multisampling);

      const azimuth = Number .isFinite (request .azimuth) ? request .azimuth * Math .PI / 180 : homeAzimuth;

      see (scene, request .seeThrough);

      if (request .held)
      {
         await marksReady ();
         holding (request .held .pieces, request .held .ways);
      }

      if (request .frame)
         await bindHome (scene, request .frame, azimuth, lensOf (request));
      else if (Number .isInteger (request .viewpoint))
      {
         const viewpoint = shown .getActiveLayer () ?.getUserViewpoints () [request .viewpoint];

         if (viewpoint)
            viewpoint ._set_bind = true;
      }

      const canvas = shown .getCanvas () [0];

      // The frame after the binding is drawn from the viewpoint, with the outlines.
      for (let frame = 0; frame < MostFramesToWait &&
           (canvas .width !== request .width || canvas .height !== request .height); ++ frame)
         await shown .nextFrame ();

      times .push (performance .now ());

      const url = await drawnFrame (shown, request .jpeg ? ["image/jpeg", 0.92] : ["image/png"], request .sole, times);

      times .push (performance .now ());
      taken = url .slice (url .indexOf (",") + 1);
      report ("pictured", { chunks: Math .ceil (taken .length / ChunkLength), width: canvas .width, height: canvas .height,
                            milliseconds: times .slice (1) .map ((end, i) => Math .round (end - times [i])), frames });
   }
   catch (error)
   {
      report ("failed", { message: String (error .message ?? error) });
   }
   finally
   {
      if (request .resize && request .keepSize)
         keptSize = resized;
      else
         resized ?.undo ();
   }
}

export function chunk (index)
{
   return taken .slice (index * ChunkLength, (index + 1) * ChunkLength);
}
