import { browser } from "../browser.js";
import { lineFields, lineValues } from "../pieceLine.js";
import { createPiece, isInstance } from "../sceneGraph.js";
import { KindDrawing } from "./drawing.js";
import { Unsupported, build, drawnSinks, recipeOf } from "./recipe.js";
import { StandIn, isStandIn } from "./records.js";

// Makes the pieces of one world, as stand-ins where the library allows.
export class PieceMaker
{
   constructor (scene)
   {
      this .scene       = scene;
      this .substituted = null; // line fields put into stand-ins; null: instances only
      this .kinds       = new Map (); // the other line fields' values → { instance, recipe, drawing }
      this .fresh       = null;       // instances for kinds whose scripts have yet to run
      this .group       = scene .createNode ("Group", false); // the kinds' instanced shapes

      this .group .setup ();
      scene .getRootNodes () .splice (0, 0, this .group);
   }

   // Scripts of new instances run in the next event cycles.
   async settle (instances)
   {
      for (let frame = 0; frame < 10; ++ frame)
      {
         await browser .nextFrame ();

         const scripts = instances .flatMap (instance => scriptsOf (instance));

         if (frame >= 1 && scripts .every (script => script .checkLoadState () === X3D .X3DConstants .COMPLETE_STATE))
            break;
      }
   }

   // Decides which line fields stand-ins take, from the fields of the first piece's instance,
   // which then stands for its kind.
   start (first)
   {
      if (!first)
         return;

      const instance = createPiece (this .scene, first);

      this .substituted = new Set (lineFields .filter (name => drawnSinks (instance .getField (name)) ?.length));
      this .fresh       = new Map ([[this .kindOf (first), instance]]);
   }

   kindOf (line)
   {
      const values = lineValues (line);

      return lineFields .filter (name => !this .substituted .has (name)) .map (name => values [name]) .join ("\t");
   }

   kind (instance)
   {
      const names = new Map ();

      // The named nodes the view looks up in a piece.
      for (const name of ["DILEK", "TVAR"])
         names .set (instance .getBody () .getNamedNode (name) .getValue (), name);

      const recipe = recipeOf (instance .getInnerNode (), instance, this .substituted, names);

      return { instance, recipe, drawing: new KindDrawing (this .scene, recipe, this .group) };
   }

   // Makes the instances of the kinds these lines need first; none at all when the library's
   // pieces must stay instances.
   async prepare (lines)
   {
      if (!this .substituted)
         return;

      const fresh = this .fresh ?? new Map ();

      this .fresh = null;

      for (const line of lines)
      {
         const key = this .kindOf (line);

         if (!this .kinds .has (key) && !fresh .has (key))
            fresh .set (key, createPiece (this .scene, line));
      }

      if (!fresh .size)
         return;

      const instancing = browser .getComponent ("X_ITE");

      await browser .loadComponents (instancing);

      if (!this .scene .hasComponent (instancing .name))
         this .scene .addComponent (instancing);
      await this .settle ([... fresh .values ()]);

      try
      {
         const kinds = [... fresh] .map (([key, instance]) => [key, this .kind (instance)]);

         for (const [key, kind] of kinds)
            this .kinds .set (key, kind);
      }
      catch (error)
      {
         if (!(error instanceof Unsupported))
            console .warn ("stand-ins:", error);

         // The pieces still to make are instances; the stand-ins made so far keep their kinds.
         this .substituted = null;

         for (const instance of fresh .values ())
            instance .dispose ();
      }
   }

   // Whether a stand-in of this line can be made at once, its kind known.
   canMake (line)
   {
      return this .substituted !== null && this .kinds .has (this .kindOf (line));
   }

   // A stand-in where its kind is known, an instance otherwise.
   make (line)
   {
      if (!this .canMake (line))
         return createPiece (this .scene, line);

      const kind   = this .kinds .get (this .kindOf (line));
      const record = new StandIn (line, kind, record => build (kind .recipe, lineValues (record .line), record));

      kind .drawing .add (record, lineValues (line));

      return record;
   }

   // Gives a stand-in the values of another line of its kind in place: its numbers rewritten.
   restyle (record, line)
   {
      if (!isStandIn (record) || !this .canMake (line) || this .kinds .get (this .kindOf (line)) .instance !== record .kind)
         return false;

      record .line = line;
      record .forgetTree ();
      record .drawing .write (record, record .hidden ? null : lineValues (line));

      return true;
   }

   // What changed in the kinds' numbers to X_ITE.
   flush ()
   {
      for (const { drawing } of this .kinds .values ())
         drawing .flush ();
   }

   // Disposes of the kinds these lines do not need.
   forget (lines)
   {
      const needed = new Set (lines .map (line => this .kindOf (line)));

      for (const [key, { instance, drawing }] of this .kinds)
      {
         if (!needed .has (key))
         {
            drawing .dispose ();
            instance .dispose ();
            this .kinds .delete (key);
         }
      }
   }

   dispose ()
   {
      const instances = [... this .kinds .values ()] .map (kind => kind .instance);

      for (const { drawing } of this .kinds .values ())
         drawing .dispose ();

      for (const instance of instances .concat ([... this .fresh ?.values () ?? [ ]]))
         instance .dispose ();

      this .kinds .clear ();
      this .fresh = null;
      this .group .dispose ();
   }
}

function scriptsOf (instance)
{
   const scripts = [ ];

   for (const root of instance .getBody () .getRootNodes ())
   {
      const node = root ?.getValue ();

      if (node ?.getType () .includes (X3D .X3DConstants .X3DScriptNode))
         scripts .push (node);
   }

   for (const named of instance .getBody () .getNamedNodes ())
   {
      const node = named .getValue ();

      if (isInstance (node))
         scripts .push (... scriptsOf (node));
   }

   return scripts;
}

